/*
 * Taps through the bingo settings panel by node path and checks the stored settings, the round
 * state and what the panel shows. The tests share a fixture that opens the panel through UIManager
 * and lets simulated time pass before anything is looked up. Settings and round state live behind
 * static calls rather than in the fixture, so a test either sets the value it needs or relies on
 * the default.
 */
#include <gtest/gtest.h>

#include "bingo/PlayerDataMannager.h"
#include "core/GameModeSwitch.h"
#include "core/UIManager.h"
#include "core/UIType.h"
#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "profile/PlayerGlobalData.h"
#include "tests/support/Harness.h"

namespace {
using D = PlayerDataMannager;
const std::string kPanel = "Canvas/UIRoot/VdioBingoSetUI/";

// Only lobby openings are counted. The other overrides are empty because the interface requires
// them, and no callback passed in is ever invoked.
struct RecordingSwitch : IGameModeSwitch {
    int datingOpened = 0;
    void OpenDating(eng::Action<eng::Node*>) override { ++datingOpened; }
    void OpenGameMianByLevel(int, eng::Action<eng::Node*>) override {}
    void OpenBingoMainGame(eng::Action<eng::Node*>) override {}
    void CloseDating() override {}
};

struct SettingsPanel : ::testing::Test {
    test::Harness h;
    // A failed ASSERT returns from this helper only, so the calling test still runs on.
    void Open() {
        UIManager::instance()->OpenUI(&UIType::VdioBingoSetUI);
        h.Step(0.5);
        ASSERT_NE(h.Find(kPanel + "Content"), nullptr);
    }
    // A missing node counts as not shown, just like an inactive one.
    bool Shown(const std::string& path) {
        eng::Node* n = h.Find(kPanel + path);
        return n && n->activeInHierarchy();
    }
    float SpeedAlpha(int i) {
        eng::Node* speed = h.Find(kPanel + "Content/Speed");
        return speed->GetChild(static_cast<std::size_t>(i))->GetComponent<eng::Image>()->color.a;
    }
};

TEST_F(SettingsPanel, SwitchesShowTheStoredSettingsAndFlipThem) {
    // With music stored as off and sound effects left at their default of on, the two switches
    // start in opposite states, so mixing them up would fail.
    PlayerGlobalData::SetPlayerSetBackgroundMusic(0);
    Open();
    EXPECT_TRUE(Shown("Content/SoundEffect/ON"));
    EXPECT_FALSE(Shown("Content/SoundEffect/Off"));
    EXPECT_FALSE(Shown("Content/Music/ON"));
    EXPECT_TRUE(Shown("Content/Music/Off"));

    ASSERT_TRUE(h.Tap(kPanel + "Content/SoundEffect"));
    ASSERT_TRUE(h.Tap(kPanel + "Content/Music"));
    EXPECT_EQ(PlayerGlobalData::PlayerSetSoundEffect(), 0);
    EXPECT_EQ(PlayerGlobalData::PlayerSetBackgroundMusic(), 1);
    EXPECT_TRUE(Shown("Content/SoundEffect/Off"));
    EXPECT_TRUE(Shown("Content/Music/ON"));
}

TEST_F(SettingsPanel, SpeedButtonsStoreTheLevelAndLightUpToIt) {
    Open();
    // The default level 2 lights the first two.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(SpeedAlpha(i), i < 2 ? 1.0f : 0.0f) << i;
    // Going high, low, then middle makes lights go out as well as come on: index 0 stores level 1
    // and must darken the four lit before it.
    for (int tapped : {4, 0, 2}) {
        eng::Node* speed = h.Find(kPanel + "Content/Speed");
        ASSERT_TRUE(h.Tap(kPanel + "Content/Speed/" + speed->GetChild(static_cast<std::size_t>(tapped))->name));
        EXPECT_EQ(D::systemyCallNumberSpeedLevel(), tapped + 1);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(SpeedAlpha(i), i <= tapped ? 1.0f : 0.0f) << tapped << " " << i;
    }
    D::SetsystemyCallNumberSpeedLevel(5);
    EXPECT_EQ(D::callNumberSpeedToTime(), 1.0f);
}

TEST_F(SettingsPanel, ClosingResumesOnlyAPausedRound) {
    const struct {
        GameState before, after;
    } cases[] = {{GameState::Stop, GameState::PlayIng},
                 {GameState::GameOver, GameState::GameOver},
                 {GameState::Init, GameState::Init}};
    for (auto c : cases) {
        Open();
        // The state is set after opening, so the result depends on closing alone.
        D::gameState() = c.before;
        ASSERT_TRUE(h.Tap(kPanel + "Content/CloseButton"));
        EXPECT_EQ(D::gameState(), c.before) << "the body shrinks first";
        h.Step(0.35);
        EXPECT_EQ(D::gameState(), c.after);
        EXPECT_FALSE(UIManager::instance()->IsOpen(&UIType::VdioBingoSetUI));
    }
}

TEST_F(SettingsPanel, BackToLobbyClosesTheRoundAndOpensTheLobbyOnce) {
    RecordingSwitch modes;
    IGameModeSwitch::Install([&] { return &modes; });
    Open();
    ASSERT_TRUE(h.Tap(kPanel + "Content/ReturnGame"));
    h.Step(0.1);
    EXPECT_EQ(modes.datingOpened, 1);
    EXPECT_FALSE(UIManager::instance()->IsOpen(&UIType::VdioBingoSetUI));
    // The installed factory hands out the address of a local object, so it is cleared before that
    // object dies with the test.
    IGameModeSwitch::Install(nullptr);
}
}  // namespace
