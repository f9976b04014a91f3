/*
 * Plays sounds through SoundManager and reads back from a NullAudioBackend what would have been
 * heard. One-shots are appended to a list in the backend, while loops appear in Playing() until
 * they are stopped, so both can be checked without a sound device. The harness supplies the
 * runtime, the backend and the connection that makes buttons click. Two player settings, one for
 * music and one for effects, decide whether a requested sound starts.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/GameApp.h"
#include "bingo/BingoRoundLinks.h"
#include "core/SoundManager.h"
#include "engine/Json.h"
#include "engine/NullAudioBackend.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "profile/PlayerGlobalData.h"
#include "tests/support/Harness.h"

namespace {
struct Sound : ::testing::Test {
    test::Harness h;
    eng::NullAudioBackend* audio = nullptr;
    SoundManager* sm = nullptr;
    void SetUp() override {
        // Borrowed from the runtime's audio service, so it is valid while the harness lives. The
        // cast gives null if another kind of backend is installed, and the assertion below then
        // fails the setup.
        audio = dynamic_cast<eng::NullAudioBackend*>(h.rt().Service<eng::AudioBackend>());
        ASSERT_NE(audio, nullptr);
        sm = SoundManager::instance();
    }
    static std::string Bingo(const std::string& name) { return std::string(SoundManager::kBingoFolder) + name; }
    // A panel with one button, "Canvas/Panel/Ok".
    void BuildOkButton() {
        // Instantiated under Canvas, which gives the button the path the taps use. Its explicit
        // size gives a tap an area to hit.
        auto tmpl = eng::ParseJson(R"({"name": "Panel", "rect": {"size": [300, 200]},
            "children": [{"name": "Ok", "rect": {"size": [160, 80]}, "image": {}, "button": {}}]})");
        ASSERT_TRUE(tmpl);
        eng::Node* canvas = h.rt().CreateRoot("Canvas");
        eng::Instantiate(*tmpl, canvas);
        h.Frames(1);
    }
};

TEST_F(Sound, EveryNameAndEveryBallResolvesToAPackagedFile) {
    int count = 0;
    const SoundType::Entry* all = SoundType::All(&count);
    EXPECT_EQ(count, 55);
    for (int i = 0; i < count; ++i) {
        // Each entry says which of the two folders its file lies in.
        std::string folder = all[i].slots ? SoundManager::kSlotsFolder : SoundManager::kBingoFolder;
        EXPECT_NE(sm->LoadAudioClip(folder + all[i].file), nullptr) << all[i].field << " -> " << all[i].file;
    }
    for (int room = 0; room <= 16; ++room) {
        // Global state that slots_bg_pirate() reads on each call: room 3 gives "Bg/3".
        PlayerGlobalData::gameNowrRoomId() = room;
        EXPECT_EQ(SoundType::slots_bg_pirate(), "Bg/" + std::to_string(room));
        EXPECT_NE(sm->LoadAudioClip(SoundManager::kSlotsFolder + SoundType::slots_bg_pirate()), nullptr) << room;
    }
    for (int n = 1; n <= 75; ++n) {
        sm->PlayNumber(n);
        ASSERT_FALSE(audio->oneShots.empty());
        EXPECT_EQ(audio->oneShots.back().path, Bingo("numbers/" + SoundManager::GetBallColor(n) + std::to_string(n)));
    }
    // A number with no file adds no entry, so the total shows a gap.
    EXPECT_EQ(audio->oneShots.size(), 75u) << "a number without its spoken file";
}

TEST_F(Sound, BallsAreSpokenWithTheirColumnLetter) {
    // Both ends of each column of 15: 15 is still b, 16 is the first i.
    struct Case {
        int number;
        const char* file;
    } cases[] = {{1, "numbers/b1"},   {15, "numbers/b15"}, {16, "numbers/i16"}, {30, "numbers/i30"},
                 {31, "numbers/n31"}, {45, "numbers/n45"}, {46, "numbers/g46"}, {60, "numbers/g60"},
                 {61, "numbers/o61"}, {75, "numbers/o75"}};
    for (auto& c : cases) {
        sm->PlayNumber(c.number);
        EXPECT_EQ(audio->oneShots.back().path, Bingo(c.file)) << c.number;
    }
}

TEST_F(Sound, SettingsSwitchMusicAndEffectsOffAndOn) {
    sm->PlayBingoSound(SoundType::background, true);
    EXPECT_EQ(audio->Playing(), std::vector<std::string>{Bingo("background")});
    // Effects off: clicks are silent, the music goes on, and no new looping effect starts.
    PlayerGlobalData::SetPlayerSetSoundEffect(0);
    sm->PlayBingoSound(SoundType::click);
    // Looping effects obey the effects setting too, so Playing() below still holds the music
    // alone.
    sm->PlayLoopEffectSound(SoundType::last10_1);
    EXPECT_EQ(audio->OneShotCount(Bingo("click")), 0u);
    EXPECT_EQ(audio->Playing(), std::vector<std::string>{Bingo("background")});
    PlayerGlobalData::SetPlayerSetSoundEffect(1);
    sm->PlayBingoSound(SoundType::click);
    EXPECT_EQ(audio->OneShotCount(Bingo("click")), 1u);
    // Music off takes effect with the next music call: it stops and nothing starts.
    PlayerGlobalData::SetPlayerSetBackgroundMusic(0);
    // Changing the setting does not touch a running loop; the next music call is what stops it.
    EXPECT_EQ(audio->Playing().size(), 1u);
    sm->PlayBingoSound(SoundType::background, true);
    EXPECT_TRUE(audio->Playing().empty());
    EXPECT_FALSE(sm->IsLooping(Bingo("background")));
    // Asked again with nothing running, to show that the call above did not merely toggle the
    // loop.
    sm->PlayBingoSound(SoundType::background, true);
    EXPECT_TRUE(audio->Playing().empty());
    PlayerGlobalData::SetPlayerSetBackgroundMusic(1);
    sm->PlayBingoSound(SoundType::background, true);
    EXPECT_EQ(audio->Playing(), std::vector<std::string>{Bingo("background")});
    // An explicit stop works whatever the setting.
    sm->PlayBingoSound(SoundType::background, true, true);
    EXPECT_TRUE(audio->Playing().empty());
}

TEST_F(Sound, LoopsShareAPoolThatNeverGrowsPastTheMostAtOnce) {
    sm->PlayBingoSound(SoundType::background, true);
    sm->PlayBingoSound(SoundType::background, true);  // already running: ignored
    EXPECT_EQ(sm->PoolSize(), 1u);
    sm->PlayLoopEffectSound(SoundType::last10_1);
    EXPECT_EQ(sm->PoolSize(), 2u);
    // Passing true stops the effect. After the next line both players are idle but stay in the
    // pool.
    sm->PlayLoopEffectSound(SoundType::last10_1, true);
    sm->PlayBingoSound(SoundType::background, true, true);
    EXPECT_TRUE(audio->Playing().empty());
    // Each cycle needs two players at once, one for the music and one for an effect, and gives
    // both back. Switching between two effects shows that a free player can take a different clip
    // next time.
    for (int i = 0; i < 1000; ++i) {
        sm->PlayBingoSound(SoundType::background, true);
        sm->PlayLoopEffectSound(i % 2 ? SoundType::last10_1 : SoundType::last10_2);
        ASSERT_EQ(audio->Playing().size(), 2u) << "cycle " << i;
        sm->PlayLoopEffectSound(i % 2 ? SoundType::last10_1 : SoundType::last10_2, true);
        sm->PlayBingoSound(SoundType::background, true, true);
    }
    EXPECT_EQ(sm->PoolSize(), 2u);
    EXPECT_EQ(audio->playerCount(), 2u);
    EXPECT_EQ(sm->CachedClips(), 3u);  // each clip loaded once
    EXPECT_EQ(audio->clipsLoaded, 3);
}

TEST_F(Sound, MissingSoundsAreSilentAndLookedUpAgain) {
    sm->PlayBingoSound("no_such_sound");
    sm->PlayBingoSound("no_such_loop", true);
    EXPECT_TRUE(audio->log.empty());
    // A miss leaves nothing in the cache, so the next request looks for the file again.
    EXPECT_EQ(sm->CachedClips(), 0u);
    EXPECT_FALSE(sm->IsLooping(Bingo("no_such_loop")));
    // The player taken for the missing loop is still free for the next one.
    sm->PlayBingoSound(SoundType::background, true);
    EXPECT_EQ(sm->PoolSize(), 1u);
}

TEST_F(Sound, ButtonsClickAndDaubsSound) {
    BuildOkButton();
    int presses = 0;
    // The test's own listener counts presses next to the click sound, which the harness connected.
    h.Find("Canvas/Panel/Ok")->GetComponent<eng::Button>()->onClick.Add([&] { ++presses; });
    ASSERT_TRUE(h.Tap("Canvas/Panel/Ok"));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(audio->OneShotCount(Bingo("click")), 1u);
    // Round code reaches the same backend through this link, with no button involved.
    BingoRoundLinks::PlaySound(SoundType::daub_coin);
    EXPECT_EQ(audio->OneShotCount(Bingo("daub_coin")), 1u);
    // Without a sound device the window shows on the log what would have played.
    EXPECT_FALSE(h.Logged("audio: oneshot"));
    // One-shots go to the backend's list either way; echo adds the log line.
    audio->echo = true;
    ASSERT_TRUE(h.Tap("Canvas/Panel/Ok"));
    EXPECT_TRUE(h.Logged("audio: oneshot Sound/Ralto/bingoSound/click"));
}

// The harness connected the sound once already; connecting it again (a second start on the same runtime)
// must not make a press click twice.
TEST_F(Sound, ConnectingSoundAgainStillClicksOncePerPress) {
    // With the harness's own connection this makes three, yet one tap must give one click.
    GameApp::ConnectSound(h.rt());
    GameApp::ConnectSound(h.rt());
    BuildOkButton();
    ASSERT_TRUE(h.Tap("Canvas/Panel/Ok"));
    EXPECT_EQ(audio->OneShotCount(Bingo("click")), 1u);
}
}  // namespace
