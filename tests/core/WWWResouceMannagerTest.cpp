#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "core/WWWResouceMannager.h"
#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "tests/support/Harness.h"
#include "tests/support/TempDir.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct WWWResouceMannagerTest : ::testing::Test {
    test::TempDir temp;
    const fs::path& dir = temp.path;
    test::Harness h;
    WWWResouceMannager* www = nullptr;

    void SetUp() override { www = WWWResouceMannager::instance(); }
    // A w x h PNG on disk; its address.
    std::string Png(const std::string& name, int w, int hgt) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, hgt, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 30, 30, 255));
        IMG_SavePNG(s, (dir / name).c_str());
        SDL_FreeSurface(s);
        return Url(name);
    }
    std::string Url(const std::string& name) const { return "file://" + (dir / name).string(); }
    // Steps frames (the loads finish on the worker thread) until done() holds. Bounded by wall time, not
    // by a count of frames: on a machine loaded by a parallel build the worker may wait seconds for a turn.
    bool StepUntil(const std::function<bool()>& done) {
        for (auto giveUp = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < giveUp;) {
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
            h.Frames(1);
        }
        return done();
    }
    int LinesStartingWith(const std::string& prefix) {
        int n = 0;
        for (auto& l : h.rt().logLines) n += l.rfind(prefix, 0) == 0;
        return n;
    }
};

// What a callback was handed, and whether it was called at all.
struct Answer {
    bool called = false;
    eng::SpritePtr sprite;
    eng::Action<eng::SpritePtr> Callback() {
        return [this](eng::SpritePtr s) {
            called = true;
            sprite = std::move(s);
        };
    }
};

TEST_F(WWWResouceMannagerTest, ConcurrentCallsShareOneLoadAndLaterOnesUseTheCache) {
    std::string url = Png("head.png", 40, 20);
    Answer first, second, third;
    www->LoadSprite(url, first.Callback());
    www->LoadSprite(url, second.Callback());
    EXPECT_EQ(h.rt().logLines, std::vector<std::string>{"request : " + url});
    EXPECT_FALSE(first.called);
    ASSERT_TRUE(StepUntil([&] { return first.called && second.called; }));
    ASSERT_TRUE(first.sprite);
    EXPECT_EQ(first.sprite, second.sprite);
    EXPECT_EQ(first.sprite->width, 40);
    EXPECT_EQ(first.sprite->height, 20);
    EXPECT_FLOAT_EQ(first.sprite->pivot.x, 0.5f);
    EXPECT_FLOAT_EQ(first.sprite->pivot.y, 0.5f);
    EXPECT_FLOAT_EQ(first.sprite->pixelsPerUnit, 100);
    EXPECT_TRUE(www->m_LoadingList.empty());

    auto linesBefore = h.rt().logLines.size();
    www->LoadSprite(url, third.Callback());
    EXPECT_TRUE(third.called);  // at once, no frame in between
    EXPECT_EQ(third.sprite, first.sprite);
    EXPECT_EQ(h.rt().logLines.size(), linesBefore);
    EXPECT_EQ(LinesStartingWith("request : "), 1);
}

TEST_F(WWWResouceMannagerTest, FailedLoadAnswersEveryoneWithNothingAndIsTriedAgainLater) {
    struct Case {
        const char* name;
        std::function<std::string()> make;  // the address; the file behind it is missing or not a picture
        std::function<void(const std::string&)> repair;
    } cases[] = {
        {"missing file", [&] { return Url("gone.png"); }, [&](const std::string&) { Png("gone.png", 8, 8); }},
        {"not a picture",
         [&] {
             std::ofstream(dir / "text.png") << "hello";
             return Url("text.png");
         },
         [&](const std::string&) { Png("text.png", 8, 8); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        h.rt().logLines.clear();
        std::string url = c.make();
        Answer a, b;
        www->LoadSprite(url, a.Callback());
        www->LoadSprite(url, b.Callback());
        ASSERT_TRUE(StepUntil([&] { return a.called && b.called; }));
        EXPECT_EQ(a.sprite, nullptr);
        EXPECT_EQ(b.sprite, nullptr);
        EXPECT_EQ(LinesStartingWith("request error : "), 1);
        EXPECT_EQ(LinesStartingWith("request : "), 1);
        EXPECT_EQ(www->m_AllLoaedSprite.count(url), 0u);

        c.repair(url);
        Answer again;
        www->LoadSprite(url, again.Callback());
        EXPECT_FALSE(again.called);
        EXPECT_EQ(LinesStartingWith("request : "), 2);
        ASSERT_TRUE(StepUntil([&] { return again.called; }));
        EXPECT_TRUE(again.sprite);
    }
}

// A callback that asks for the same address again while the answers are handed out is still served.
TEST_F(WWWResouceMannagerTest, CallbackAskingAgainDuringDeliveryIsNotDropped) {
    std::string url = Url("late.png");
    Answer retry;
    bool firstCalled = false;
    www->LoadSprite(url, [&](eng::SpritePtr s) {
        firstCalled = true;
        Png("late.png", 4, 4);
        www->LoadSprite(url, retry.Callback());
    });
    ASSERT_TRUE(StepUntil([&] { return firstCalled; }));
    ASSERT_TRUE(StepUntil([&] { return retry.called; }));
    EXPECT_TRUE(retry.sprite);
}

TEST_F(WWWResouceMannagerTest, SetIconShowsThePictureIfTheImageIsStillThere) {
    std::string url = Png("icon.png", 16, 16);
    eng::Node* screen = h.rt().CreateRoot("Screen");
    auto* shown = screen->CreateChild("Head")->AddComponent<eng::Image>();
    auto* closed = screen->CreateChild("Closed")->AddComponent<eng::Image>();
    auto* kept = screen->CreateChild("Kept")->AddComponent<eng::Image>();
    auto before =
        eng::Sprite::FromSurface(SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32), "old");
    kept->sprite = before;
    www->SetIcon(url, shown);
    www->SetIcon(url, closed);
    www->SetIcon(Url("missing.png"), kept);
    www->SetIcon(url, nullptr);
    auto keepClosed = closed->shared_from_this();  // so the check below may still look at it
    eng::Destroy(closed->node());
    ASSERT_TRUE(StepUntil([&] { return www->m_LoadingList.empty(); }));
    ASSERT_TRUE(shown->sprite);
    EXPECT_EQ(shown->sprite->width, 16);
    EXPECT_EQ(closed->sprite, nullptr);
    EXPECT_EQ(kept->sprite, before);  // a failed load leaves what was shown
}

TEST_F(WWWResouceMannagerTest, QueuedLoadsRunOneAtATime) {
    std::string pic = Png("a.png", 6, 6);
    std::ofstream(dir / "note.txt") << "just text";
    std::string text = Url("note.txt");
    std::string missing = Url("none.png");
    Answer a, t, m, again;
    www->LoadRes(pic, WWWResType::Texture, a.Callback());
    www->LoadRes(text, WWWResType::Text, t.Callback());
    www->LoadRes(missing, WWWResType::Texture, m.Callback());
    www->LoadRes(pic, WWWResType::Texture, again.Callback());
    EXPECT_TRUE(www->IsLoading);
    EXPECT_EQ(LinesStartingWith("request : "), 1);  // the rest wait their turn
    ASSERT_TRUE(StepUntil([&] { return !www->IsLoading; }));
    EXPECT_TRUE(a.sprite);
    EXPECT_FALSE(t.called);  // loaded fine, but only pictures are answered
    EXPECT_TRUE(m.called);
    EXPECT_EQ(m.sprite, nullptr);
    EXPECT_EQ(again.sprite, a.sprite);  // the second ask of one address is served from the first load
    EXPECT_EQ(LinesStartingWith("request : "), 3);

    Answer cached;
    www->LoadRes(pic, WWWResType::Texture, cached.Callback());
    EXPECT_EQ(cached.sprite, a.sprite);
    EXPECT_FALSE(www->IsLoading);
}
}  // namespace
