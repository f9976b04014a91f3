#include <gtest/gtest.h>

#include <filesystem>

#include "bingo/PlayerDataMannager.h"
#include "core/UIManager.h"
#include "engine/Resources.h"
#include "core/UIType.h"
#include "lobby/GameTypeMannager.h"
#include "profile/PlayerGlobalData.h"
#include "slotdata/PriteSlotPlayerDataMannager.h"
#include "tests/support/CanvasBox.h"
#include "tests/support/Harness.h"
#include "tests/support/LoopScreens.h"
#include "tests/support/TempDir.h"

using namespace test::loop;
using D = PlayerDataMannager;

namespace {
const std::string kPlay = kBet + "/Content/BuyButton/PlayBinoNow";
std::string Option(int n) { return kBet + "/Content/YaZhuTip/UseCarList/ItemList/Card" + std::to_string(n); }
}  // namespace

TEST(BetScreen, StakeIsCardsTimesBetAndPayLinesAreMultiplesOfTheBet) {
    test::Harness h({.startGame = true});
    PlayerGlobalData::SetPlayerDiamonCount(300);  // c = 30: room 1's top step, 3
    ASSERT_TRUE(OpenBetScreen(h));
    EXPECT_EQ(D::CardCount(), 2);
    EXPECT_EQ(D::PerBitCardCount(), 3);
    ASSERT_TRUE(h.Tap(Option(4)));
    EXPECT_EQ(Shown(h, kPlay + "/TotalBet"), "12");
    EXPECT_EQ(D::TatalBetNumber(), 12);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(Shown(h, kBet + "/Content/YaZhuTip/BingModleList/Bingo" + std::to_string(i) + "/Number"),
                  std::to_string(3 * i));
    // Up at the top step changes nothing, and remembers nothing; down goes one step and is remembered.
    ASSERT_TRUE(h.Tap(kBet + "/Content/YaZhuTip/UseCount/Add"));
    EXPECT_EQ(D::PerBitCardCount(), 3);
    EXPECT_EQ(PlayerGlobalData::lastYaZhuLevel(), -1);
    ASSERT_TRUE(h.Tap(kBet + "/Content/YaZhuTip/UseCount/Reduce"));
    EXPECT_EQ(D::PerBitCardCount(), 2);
    EXPECT_EQ(PlayerGlobalData::lastYaZhuLevel(), 1);
    EXPECT_EQ(Shown(h, kPlay + "/TotalBet"), "8");
    EXPECT_EQ(Shown(h, kBet + "/Content/YaZhuTip/UseCount/Count"), "2");
    EXPECT_EQ(D::playerLastCardCount(), 4);
}

TEST(BetScreen, LastCardCountComesBackRaisedToTwo) {
    for (auto [stored, offered] : {std::pair{1, 2}, {3, 3}, {4, 4}}) {
        test::Harness h({.startGame = true});
        D::SetplayerLastCardCount(stored);
        ASSERT_TRUE(OpenBetScreen(h));
        EXPECT_EQ(D::CardCount(), offered) << stored;
    }
}

TEST(BetScreen, TooFewDiamondsForTheStakeTakeNothingAndStartNothing) {
    test::Harness h({.startGame = true});
    PlayerGlobalData::SetPlayerDiamonCount(5);  // two cards at 2: the stake is 4... one short of 6 at 3
    ASSERT_TRUE(OpenBetScreen(h));
    ASSERT_TRUE(h.Tap(Option(3)));
    ASSERT_EQ(D::TatalBetNumber(), 3 * D::PerBitCardCount());
    ASSERT_GT(D::TatalBetNumber(), 5);
    ASSERT_TRUE(h.Tap(kPlay));
    h.Step(1.5);
    EXPECT_EQ(PlayerGlobalData::PlayerDiamonCount(), 5);
    EXPECT_EQ(PriteSlotPlayerDataMannager::playerNowSpinTime(), 0);
    EXPECT_TRUE(UIManager::instance()->IsOpen(&UIType::RaltoYaZhu));
    EXPECT_TRUE(UIManager::instance()->IsOpen(&UIType::Dating2UI));
}

// A room without a usable bet step offers a bet of 0: play takes nothing and counts no round.
TEST(BetScreen, NoValidBetStartsNothing) {
    test::Harness h({.startGame = true});
    PlayerGlobalData::SetPlayerDiamonCount(30);
    ASSERT_TRUE(OpenBetScreen(h));
    D::PerBitCardCount() = 0;
    ASSERT_TRUE(h.Tap(kPlay));
    h.Step(1.5);
    EXPECT_TRUE(h.Logged("bet screen: no valid bet for this room"));
    EXPECT_EQ(PriteSlotPlayerDataMannager::playerNowSpinTime(), 0);
    EXPECT_TRUE(UIManager::instance()->IsOpen(&UIType::RaltoYaZhu));
}

TEST(BetScreen, DiamondsEqualToTheStakeAreEnoughAndPlayIsTakenOnce) {
    test::Harness h({.startGame = true});
    PlayerGlobalData::SetPlayerDiamonCount(30);
    ASSERT_TRUE(OpenBetScreen(h));
    ASSERT_TRUE(h.Tap(Option(4)));
    PlayerGlobalData::SetPlayerDiamonCount(D::TatalBetNumber());
    ASSERT_TRUE(h.Tap(kPlay));
    ASSERT_TRUE(h.Tap(kPlay));  // a second press before the screen goes
    EXPECT_EQ(PlayerGlobalData::PlayerDiamonCount(), 0);
    EXPECT_EQ(PriteSlotPlayerDataMannager::playerNowSpinTime(), 1);
    h.Step(1.1);
    EXPECT_FALSE(UIManager::instance()->IsOpen(&UIType::RaltoYaZhu));
    EXPECT_FALSE(UIManager::instance()->IsOpen(&UIType::Dating2UI));
}

TEST(BetScreen, JackpotTicksUpAboutOncePerSecondAndIsKept) {
    test::Harness h({.startGame = true});
    ASSERT_TRUE(OpenBetScreen(h));
    int start = D::DaJiangNumber();
    // It counts game time, as the frames bring it: an hour on the wall clock between two frames is no tick.
    h.wall().AdvanceSeconds(3600);
    h.Frames(1);
    EXPECT_EQ(D::DaJiangNumber(), start);
    h.Step(3.05);
    int grown = D::DaJiangNumber() - start;
    EXPECT_GE(grown, 2 * 10);
    EXPECT_LE(grown, 3 * 199);
    EXPECT_EQ(Shown(h, kBet + "/Content/YaZhuTip/DaJiang/DajiangObj/Text"),
              PlayerGlobalData::GetMonoyString(D::DaJiangNumber()));
    // Once a second, not once in two: looked at every tenth of a second, six seconds bring five or six steps.
    int ticks = 0, last = D::DaJiangNumber();
    for (int i = 0; i < 60; ++i) {
        h.Step(0.1);
        ticks += D::DaJiangNumber() != last ? 1 : 0;
        last = D::DaJiangNumber();
    }
    EXPECT_GE(ticks, 5);
    EXPECT_LE(ticks, 6);
}

// Leaving a round by its back button reopened the bet screen over nothing; closing it then left the
// canvas empty with no back listener at all.
TEST(BetScreen, ClosingItWithNoLobbyUnderneathOpensTheLobby) {
    test::Harness h({.startGame = true});
    PastLoading(h);
    PlayerGlobalData::gameNowrRoomId() = 1;
    GameTypeMannager::instance()->OpenGameMianByLevel(1);
    UIManager::instance()->Close(&UIType::Dating2UI);
    h.Step(0.3);
    ASSERT_TRUE(h.Tap(kBet + "/Content/Clsoe_Button"));
    h.Step(0.3);
    EXPECT_FALSE(UIManager::instance()->IsOpen(&UIType::RaltoYaZhu));
    EXPECT_TRUE(UIManager::instance()->IsOpen(&UIType::Dating2UI));
}

// One back press on the bet screen also reached the lobby underneath, which opened its quit prompt.
TEST(BetScreen, BackPressClosesOnlyTheBetScreen) {
    test::TempDir assets;
    std::filesystem::copy(eng::Resources::DefaultRoot(), assets.path, std::filesystem::copy_options::recursive);
    assets.Write("prefabs/common/quitui.json", R"({"name": "QuitUI", "rect": {"size": [10, 10]}})");
    test::Harness h({.assetsRoot = assets.path.string(), .startGame = true});
    ASSERT_TRUE(OpenBetScreen(h));
    h.PressBack();
    h.Step(0.5);
    EXPECT_FALSE(UIManager::instance()->IsOpen(&UIType::RaltoYaZhu));
    EXPECT_FALSE(UIManager::instance()->IsOpen(&UIType::QuitUI));
    // Now the lobby is in front: the same press opens its prompt.
    h.PressBack();
    h.Step(0.5);
    EXPECT_TRUE(UIManager::instance()->IsOpen(&UIType::QuitUI));
}


// The jackpot caption used to run under the end of the orange title ribbon. No label but the room's title
// may sit on the ribbon.
TEST(BetScreen, NoLabelButTheTitleSitsOnTheTitleRibbon) {
    test::Harness h({.startGame = true});
    ASSERT_TRUE(OpenBetScreen(h));
    h.Step(1.0);  // past the opening animation
    eng::Node* screen = h.Find(kBet);
    const auto ribbon = test::CanvasBox::Of(*h.Find(kBet + "/Content/Ribbon"));
    const eng::Node* title = h.Find(kBet + "/Content/YaZhuTip/UnImportant/Title");
    std::vector<eng::Text*> texts;
    screen->GetComponentsInChildren<eng::Text>(texts, /*includeInactive=*/false);
    ASSERT_GT(texts.size(), 10u);
    for (eng::Text* t : texts) {
        if (t->node() == title || t->text.empty()) continue;
        EXPECT_FALSE(test::CanvasBox::Of(*t->node()).Overlaps(ribbon)) << '"' << t->text << "\" (" << t->node()->name << ")";
    }
}
