#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/AppModes.h"
#include "app/GameApp.h"
#include "core/UIManager.h"
#include "core/UIType.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/Harness.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {
namespace fs = std::filesystem;

int Lines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

}  // namespace

// Each failure of the screenshot command is one line that says what is allowed, with a non-zero exit; a
// screen that has no template used to exit 0 with a picture of the lobby.
TEST(Screenshot, FailuresSayWhyInOneLineAndSuccessLeavesThePlayersSaveAlone) {
    test::TempDir temp;
    fs::create_directories(temp.path / "no-assets");
    // The per-user data folder points somewhere harmless for the test.
    test::ScopedEnv home("XDG_DATA_HOME", (temp.path / "home").string());
    struct Case {
        const char* screen;
        const char* out;
        bool emptyAssets;
        int rc;
        const char* says;
        double played = 0;  // round screens: seconds of play, 0 for the default
    } cases[] = {
        {"VdioBingoMainGame", "round.png", true, 1, "screenshot: screen 'VdioBingoMainGame' cannot be built: it has no template"},
        {"Nope", "x.png", false, 2, "unknown screen 'Nope'; screens: Dating2UI, EarnChipsPopup"},
        {"Dating2UI", "lobby.jpg", false, 2, "--out must name a .png file"},
        {"dating2ui", "lobby.PNG", false, 0, ""},
        // Played past its end, the round has closed for the summary (it used to blame the summary's log line).
        {"RaltoMainGame", "late.png", false, 1,
         "screenshot: screen 'RaltoMainGame' closed before the shot: its round was over; ask for fewer --played seconds",
         90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        AppOptions opt;
        opt.seed = 3;
        opt.seconds = 0.2;
        if (c.emptyAssets) opt.assetsRoot = (temp.path / "no-assets").string();
        if (c.played > 0) opt.roundPlayed = c.played;
        const std::string out = (temp.path / c.out).string();
        ::testing::internal::CaptureStderr();
        int rc = RunScreenshot(opt, c.screen, out);
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, c.rc) << err;
        if (c.rc == 0) {
            EXPECT_EQ(err, "");
            EXPECT_GT(fs::file_size(out), 1000u);
        } else {
            EXPECT_EQ(Lines(err), 1) << err;
            EXPECT_NE(err.find(c.says), std::string::npos) << err;
            EXPECT_FALSE(fs::exists(out));
        }
    }
    EXPECT_FALSE(fs::exists(temp.path / "home")) << "a screenshot opened the player's own save";
}

// A shot without --seed used the clock's seed: the same command drew other cards each time, and about one lobby
// shot in six showed the free-diamonds button greyed (no ad filled). It plays seed 1 now.
TEST(Screenshot, TheSameCommandDrawsTheSamePicture) {
    test::TempDir temp;
    test::ScopedEnv home("XDG_DATA_HOME", (temp.path / "home").string());
    auto shoot = [&](std::uint64_t seed, const char* name) {
        AppOptions opt;
        opt.seed = seed;
        opt.seconds = 0.2;
        opt.roundPlayed = 3;
        const fs::path out = temp.path / name;
        EXPECT_EQ(RunScreenshot(opt, "RaltoMainGame", out.string()), 0);
        std::ifstream in(out, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string first = shoot(0, "a.png"), again = shoot(0, "b.png");
    ASSERT_GT(first.size(), 1000u);
    EXPECT_TRUE(first == again);
    EXPECT_TRUE(first == shoot(kScreenshotSeed, "seeded.png"));
    EXPECT_FALSE(first == shoot(kScreenshotSeed + 1, "other.png")) << "the round's cards do not depend on the seed";
}

// The start's loading bar covers every screen for seconds of game time; a shot with the default settle
// used to show "Loading:16%" instead of the lobby or the screen asked for. The shot steps past it.
TEST(Screenshot, ShowsTheScreenAskedForNotTheLoadingBar) {
    for (const GameAsset* asset : {&UIType::Dating2UI, &UIType::PlayerHeadPicUI}) {
        SCOPED_TRACE(asset->prefabName());
        test::Harness h;
        GameApp::BuildStartScene(h.rt());
        AppOptions opt;
        opt.seconds = 0.2;
        EXPECT_EQ(ShowForScreenshot(h.rt(), asset, "name", opt), "");
        EXPECT_FALSE(UIManager::instance()->IsOpen(&UIType::LoadingUI));
        EXPECT_TRUE(UIManager::instance()->IsFrontUI(asset));
    }
    // The loading screen itself can still be shot.
    test::Harness h;
    GameApp::BuildStartScene(h.rt());
    AppOptions opt;
    opt.seconds = 0.2;
    EXPECT_EQ(ShowForScreenshot(h.rt(), &UIType::LoadingUI, "LoadingUI", opt), "");
    EXPECT_TRUE(UIManager::instance()->IsOpen(&UIType::LoadingUI));
}

// A fresh run has no room until a lobby card is pressed; the summary's shot showed a plain grey map and
// the bet screen an empty title and bets of 0. A shot shows the first room, as a player sees it.
TEST(Screenshot, RoomScreensShowTheFirstRoom) {
    {
        test::Harness h;
        GameApp::BuildStartScene(h.rt());
        AppOptions opt;
        opt.seconds = 0.2;
        ASSERT_EQ(ShowForScreenshot(h.rt(), &UIType::RaltoSumary, "RaltoSumary", opt), "");
        eng::Node* map = UIManager::instance()->GetUI(&UIType::RaltoSumary)->Find("Content/MapSpriteBack/Image");
        ASSERT_NE(map, nullptr);
        auto* image = map->GetComponent<eng::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->sprite) << "no picture behind the map: " << image->spritePath();
        EXPECT_EQ(image->spritePath().substr(image->spritePath().size() - 2), "/1");
    }
    test::Harness h;
    GameApp::BuildStartScene(h.rt());
    AppOptions opt;
    opt.seconds = 0.5;
    ASSERT_EQ(ShowForScreenshot(h.rt(), &UIType::RaltoYaZhu, "RaltoYaZhu", opt), "");
    eng::Node* bet = UIManager::instance()->GetUI(&UIType::RaltoYaZhu);
    auto* title = bet->Find("Content/YaZhuTip/UnImportant/Title")->GetComponent<eng::Text>();
    EXPECT_FALSE(title->text.empty());
    auto* count = bet->Find("Content/YaZhuTip/UseCount/Count")->GetComponent<eng::Text>();
    EXPECT_NE(count->text, "0");
}

// The level-up and reward popups are only ever opened with a level or an amount; shot bare they were an
// empty frame (a blank orange disc, "0" coins). The shot opens them the way the game does.
TEST(Screenshot, PopupsShowWhatTheGameOpensThemWith) {
    {
        test::Harness h;
        GameApp::BuildStartScene(h.rt());
        ASSERT_EQ(ShowForScreenshot(h.rt(), &UIType::RaltoPayerUpLevel, "RaltoPayerUpLevel", AppOptions{}), "");
        eng::Node* up = UIManager::instance()->GetUI(&UIType::RaltoPayerUpLevel);
        eng::Node* digit = up->Find("PlayerLevel/EffectAim/2");
        ASSERT_NE(digit, nullptr);
        EXPECT_TRUE(digit->activeInHierarchy());
        EXPECT_TRUE(up->Find("ReWard/Coins")->activeInHierarchy());
        EXPECT_EQ(up->Find("ReWard/Coins/Text")->GetComponent<eng::Text>()->text, "200");
    }
    test::Harness h;
    GameApp::BuildStartScene(h.rt());
    ASSERT_EQ(ShowForScreenshot(h.rt(), &UIType::ShowRewardCoinUI, "ShowRewardCoinUI", AppOptions{}), "");
    eng::Node* win = UIManager::instance()->GetUI(&UIType::ShowRewardCoinUI);
    EXPECT_NE(win->Find("Content/GetCount")->GetComponent<eng::Text>()->text, "0");
    EXPECT_TRUE(win->Find("Content/Diamon")->activeInHierarchy());
    EXPECT_TRUE(win->Find("Content/Sure")->activeInHierarchy());
}
