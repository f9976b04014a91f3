/*
 * Drives the bingo summary screen through a headless game and checks what a finished round pays,
 * how long its steps take, where its buttons lead and how it is drawn. A test starts the harness,
 * sets up room or map state, notes starting balances, and only then hands the round's results to
 * OpenSummary. That order matters because opening already changes state: the jackpot is zero
 * straight afterwards. Time moves only when the harness steps it, so waits are counted in
 * simulated seconds or frames. The amounts the controller reports are then compared with the
 * profile and the texts on screen.
 */
#include <gtest/gtest.h>

#include "bingo/PlayerDataMannager.h"
#include "bingo/RaltoSumaryCtrl.h"
#include "core/UIManager.h"
#include "core/UIType.h"
#include "engine/Input.h"
#include "engine/render/HeadlessRenderer.h"
#include "monetization/AdsSuperManager.h"
#include "profile/PlayerGlobalData.h"
#include "slotdata/PriteSlotPlayerDataMannager.h"
#include "tests/support/CanvasBox.h"
#include "tests/support/Harness.h"
#include "tests/support/LoopScreens.h"

using namespace test::loop;
using D = PlayerDataMannager;
using G = PlayerGlobalData;

namespace {
// The button becoming active is the signal that the payout chain has ended, so most tests wait for
// it before they read final balances.
const std::string kContinue = kSummary + "/Content/ContinueButton";
const std::string kLobbyButton = kSummary + "/Content/LobbyButton";
}  // namespace

TEST(Summary, NothingWonShowsTheButtonsAtOnce) {
    test::Harness h({.startGame = true});
    OpenSummary(h, {});
    h.Step(0.1);
    EXPECT_TRUE(h.Find(kContinue)->activeInHierarchy());
    EXPECT_TRUE(h.Find(kLobbyButton)->activeInHierarchy());
}

TEST(Summary, BingosPayTheBetPerCardAndEveryAmountReachesTheProfile) {
    test::Harness h({.startGame = true});
    double diamonds = G::PlayerDiamonCount();
    int coins = G::PlayerCoinCount();
    OpenSummary(h, {.cards = 2, .bet = 50, .bingos = 3, .coins = 120, .xp = 10});
    const auto& shown = RaltoSumaryCtrl::instance()->shown();
    // Three bingos at a bet of 50 give 3 * 50 = 150. The two cards don't multiply it, or the
    // result would be 300.
    EXPECT_EQ(shown.diamonds, 150);
    h.Step(1.5);
    EXPECT_EQ(Shown(h, kSummary + "/Content/ToolsList/Diamond/Count"), "150");
    EXPECT_EQ(Shown(h, kSummary + "/Content/BingoCount/Count"), "3");
    ASSERT_TRUE(StepUntilShown(h, kContinue, 10));
    EXPECT_EQ(G::PlayerDiamonCount(), diamonds + 150);
    EXPECT_EQ(G::PlayerCoinCount(), coins + 120);
    EXPECT_EQ(G::PlayerXpNumber(), 10);
    EXPECT_EQ(Shown(h, kSummary + "/TopBar/Coin/Count"), G::FormatNumber(coins + 120));
    // The planner's history: bingos won, cards played, and the last round that won.
    EXPECT_EQ(D::playerEarnZhuanshiCountForGame(), 3);
    EXPECT_EQ(D::playerLostZhuanshiCountForGame(), 2);
    EXPECT_EQ(D::playerEarnZhuanshiLastSpin(), PriteSlotPlayerDataMannager::playerNowSpinTime());
}

// One of a kind is paid as well as several: a single box opens and pays, a single map piece is placed.
TEST(Summary, ASingleBoxAndASingleMapPieceArePaid) {
    test::Harness h({.startGame = true});
    G::gameNowrRoomId() = 1;
    // Starting from two pieces makes the single new one visible as a change from 2 to 3, both in
    // the saved count and on screen.
    D::SetplayerNowGetMapAllCount(2);
    int coins = G::PlayerCoinCount();
    OpenSummary(h, {.boxes = 1, .pieces = 1});
    ASSERT_TRUE(StepUntilShown(h, kContinue, 15));
    int paid = RaltoSumaryCtrl::instance()->shown().boxCoins;
    // A box's coins vary, so the test accepts 300 to 799 and then uses the amount actually
    // reported to check the balance exactly.
    EXPECT_GE(paid, 300);
    EXPECT_LE(paid, 799);
    EXPECT_EQ(G::PlayerCoinCount(), coins + paid);
    EXPECT_EQ(D::playerNowGetMapAllCount(), 3);
    EXPECT_EQ(Shown(h, kSummary + "/Content/NowMapConnt"), "3");
}

TEST(Summary, JackpotRoundPaysTheRoomsJackpotAndTheNextBetScreenStartsItFromZero) {
    test::Harness h({.startGame = true});
    G::gameNowrRoomId() = 1;
    // Read before the summary opens, because opening it takes the jackpot and leaves 0 behind.
    int jackpot = D::DaJiangNumber();
    int coins = G::PlayerCoinCount();
    OpenSummary(h, {.bingos = 13, .jackpot = true});
    EXPECT_EQ(RaltoSumaryCtrl::instance()->shown().coins, jackpot);
    EXPECT_EQ(D::DaJiangNumber(), 0);
    ASSERT_TRUE(StepUntilShown(h, kContinue, 15));
    EXPECT_EQ(G::PlayerCoinCount(), coins + jackpot);
    ASSERT_TRUE(h.Tap(kContinue));  // the first continue: no ad
    h.Step(0.3);
    EXPECT_TRUE(UIManager::instance()->IsOpen(&UIType::RaltoYaZhu));
    EXPECT_LT(D::DaJiangNumber(), 200);
}

// Each level gained shows the popup once and pays its reward; experience that just reaches a level's
// need is a level-up too, with nothing left over.
TEST(Summary, LevelUpsShowThePopupOnceEachAndKeepTheRemainder) {
    struct Case {
        int xp, popups, level, left;
    };
    const int one = G::LevelUpNeedSpinTimesFor(1), two = G::LevelUpNeedSpinTimesFor(2);
    // The first case spends the needs of levels 1 and 2, reaching level 3 with 7 left over. The
    // second spends exactly the need of level 1, reaching level 2 with 0 left. A new harness per
    // case makes both start from level 1.
    for (const Case c : {Case{one + two + 7, 2, 3, 7}, Case{one, 1, 2, 0}}) {
        SCOPED_TRACE(c.xp);
        test::Harness h({.startGame = true});
        int coins = G::PlayerCoinCount();
        OpenSummary(h, {.xp = c.xp});
        int popups = 0;
        bool wasOpen = false;
        // The limit of 900 frames ends the loop if the chain never finishes, and the assertion
        // after it then fails instead of the test hanging.
        for (int i = 0; i < 30 * 30 && !h.Find(kContinue)->activeInHierarchy(); ++i) {
            bool open = UIManager::instance()->IsOpen(&UIType::RaltoPayerUpLevel);
            // Counts the change from closed to open, not the frames spent open, so a popup that
            // stays up for many frames adds one.
            if (open && !wasOpen) ++popups;
            wasOpen = open;
            h.Frames(1);
        }
        EXPECT_EQ(popups, c.popups);
        ASSERT_TRUE(h.Find(kContinue)->activeInHierarchy());
        EXPECT_EQ(G::PlayerCurrentLevel(), c.level);
        EXPECT_EQ(G::PlayerXpNumber(), c.left);
        int rewards = 0;
        // Rewards belong to the level reached, so the sum starts at 2: a climb from 1 to 3 adds
        // the rewards of levels 2 and 3.
        for (int level = 2; level <= c.level; ++level) rewards += static_cast<int>(G::GetLevelUpReward(level).y);
        EXPECT_EQ(RaltoSumaryCtrl::instance()->shown().levelUpCoins, rewards);
        EXPECT_EQ(RaltoSumaryCtrl::instance()->shown().levelsGained, c.popups);
        EXPECT_EQ(G::PlayerCoinCount(), coins + rewards);
    }
}

TEST(Summary, MapCompletesWithTheFirstPiecesItLacksAndPaysItsReward) {
    test::Harness h({.startGame = true});
    G::gameNowrRoomId() = 1;
    D::SetplayerNowGetMapAllCount(3);  // room 1's map has 6 pieces: 3 missing
    double diamonds = G::PlayerDiamonCount();
    // Five pieces arrive for three gaps, so the count must stop at 6 and not run on to 8.
    OpenSummary(h, {.pieces = 5});
    ASSERT_TRUE(StepUntilShown(h, "Canvas/UIRoot/ShowRewardCoinUI/Content/Sure", 10));
    EXPECT_EQ(Shown(h, kSummary + "/Content/NowMapConnt"), "6");
    EXPECT_TRUE(D::playerCollectFinishSpriteByRoomID());
    EXPECT_EQ(D::playerNowGetMapAllCount(), 6);
    int reward = D::xiaochuComplishSpriteReward();
    // The diamonds are already in the profile while the popup is still open; tapping Sure only
    // lets the chain go on.
    EXPECT_EQ(G::PlayerDiamonCount(), diamonds + reward);
    EXPECT_FALSE(h.Find(kContinue)->activeInHierarchy()) << "the popup holds the chain";
    ASSERT_TRUE(h.Tap("Canvas/UIRoot/ShowRewardCoinUI/Content/Sure"));
    ASSERT_TRUE(StepUntilShown(h, kContinue, 2));
    EXPECT_EQ(RaltoSumaryCtrl::instance()->shown().mapReward, reward);
}

TEST(Summary, ThreeBoxesOpenFourSecondsApartAndPayTheirCoins) {
    test::Harness h({.startGame = true});
    int coins = G::PlayerCoinCount();
    OpenSummary(h, {.boxes = 3});
    h.Step(2.0);  // the count-up
    double opened[3] = {0, 0, 0};
    int seen = 0;
    bool wasOpen = false;
    const std::string box = kSummary + "/Content/ToolsList/Box/BoxOpen";
    for (int i = 0; i < 20 * 30 && !h.Find(kContinue)->activeInHierarchy(); ++i) {
        bool open = h.Find(box)->activeSelf();
        // Records the clock at the moment a box opens. The seen < 3 test keeps the writes inside
        // the array.
        if (open && !wasOpen && seen < 3) opened[seen++] = h.rt().clock.time;
        wasOpen = open;
        h.Frames(1);
    }
    ASSERT_EQ(seen, 3);
    // Openings at t, t + 4 and t + 8 put 8 seconds between the first and the last.
    EXPECT_NEAR(opened[2] - opened[0], 8.0, 0.1);
    int paid = RaltoSumaryCtrl::instance()->shown().boxCoins;
    EXPECT_GE(paid, 3 * 300);
    EXPECT_LE(paid, 3 * 799);
    EXPECT_EQ(G::PlayerCoinCount(), coins + paid);
}

TEST(Summary, EverySecondContinueShowsAnInterstitialFirst) {
    test::Harness h({.startGame = true});
    std::vector<bool> ads;
    for (int press = 1; press <= 4; ++press) {
        OpenSummary(h, {});
        ASSERT_TRUE(StepUntilShown(h, kContinue, 1));
        // Let the interstitial load between rounds, as a round's length would.
        h.Step(3);
        // Without a loaded ad, a press that shows none would prove nothing about whether one was
        // due.
        ASSERT_TRUE(AdsSuperManager::instance()->InterAdIsLoad()) << press;
        ASSERT_TRUE(h.Tap(kContinue));
        h.Step(0.2);
        bool ad = h.Find(kAd) != nullptr;
        ads.push_back(ad);
        if (ad) {
            ASSERT_TRUE(StepUntilShown(h, kAd, 5));
            ASSERT_TRUE(h.Tap(kAd));
            h.Step(0.3);
        }
        EXPECT_TRUE(UIManager::instance()->IsOpen(&UIType::RaltoYaZhu)) << press;
        // Left open, the bet screen would satisfy the next press's check before that press had
        // done anything.
        UIManager::instance()->Close(&UIType::RaltoYaZhu);
        h.Frames(1);
    }
    EXPECT_EQ(ads, (std::vector<bool>{false, true, false, true}));
    // Four presses leave the counter at 5, so it starts from 1, not 0.
    EXPECT_EQ(RaltoSumaryCtrl::ContiuneBtnTimes(), 5);
}

// The summary's back press also reached the lobby's quit listener underneath.
TEST(Summary, BackPressOpensTheLobbyAndClosesOnlyTheSummary) {
    test::Harness h({.startGame = true});
    OpenSummary(h, {});
    ASSERT_TRUE(StepUntilShown(h, kContinue, 1));
    h.PressBack();
    h.Step(0.5);
    EXPECT_FALSE(UIManager::instance()->IsOpen(&UIType::RaltoSumary));
    EXPECT_TRUE(UIManager::instance()->IsOpen(&UIType::Dating2UI));
    EXPECT_FALSE(UIManager::instance()->IsOpen(&UIType::QuitUI));
}

// The chest is greyed while no box waits to be opened. The grey goes over the chest's own parts: the clear
// square that holds them stays clear, and the yellow lock stays yellow (only darker).
TEST(Summary, GreyedChestKeepsItsClearHolderAndItsOwnColours) {
    test::Harness h({.startGame = true});
    OpenSummary(h, {});
    ASSERT_TRUE(StepUntilShown(h, kContinue, 1));
    eng::HeadlessRenderer shot;
    ASSERT_TRUE(shot.ok());
    shot.Render(h.rt());
    eng::Node* chest = h.Find(kSummary + "/Content/ToolsList/Box/tool");
    ASSERT_NE(chest, nullptr);
    // Takes a point in the node's own units through world and screen space to a pixel of the
    // picture rendered above.
    auto pixel = [&](eng::Node* n, float x, float y) {
        eng::Vec2 s = eng::WorldToScreen(h.rt().input, n->TransformPoint({x, y, 0}));
        return shot.PixelAt(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    // A corner of the 84-unit holder below the lid and beside the body, and the slot just outside it.
    auto inside = pixel(chest, -40, -40), outside = pixel(chest, -47, -40);
    EXPECT_NEAR(inside.r, outside.r, 8);
    EXPECT_NEAR(inside.g, outside.g, 8);
    EXPECT_NEAR(inside.b, outside.b, 8);
    auto lock = pixel(chest->Find("Lock"), 0, 0);
    // Yellow has much more red than blue, even when darkened, while a plain grey has them about
    // equal.
    EXPECT_GT(lock.r, lock.b + 50) << "lock " << int(lock.r) << "," << int(lock.g) << "," << int(lock.b);
}

// The five result slots used to run onto the panel's left border. Each lies inside the panel with room
// to spare, clear of its neighbours and of the picture map.
TEST(Summary, ResultSlotsSitInsideThePanelClearOfEachOtherAndTheMap) {
    test::Harness h({.startGame = true});
    OpenSummary(h, {});
    ASSERT_TRUE(StepUntilShown(h, kContinue, 1));
    const auto panel = test::CanvasBox::Of(*h.Find(kSummary + "/Content/Panel"));
    const auto map = test::CanvasBox::Of(*h.Find(kSummary + "/Content/MapSpriteBack"));
    eng::Node* list = h.Find(kSummary + "/Content/ToolsList");
    ASSERT_EQ(list->childCount(), 5u);
    for (std::size_t i = 0; i < list->childCount(); ++i) {
        const auto slot = test::CanvasBox::Of(*list->GetChild(i));
        SCOPED_TRACE(list->GetChild(i)->name);
        EXPECT_TRUE(panel.Holds(slot, 16)) << slot.left << ".." << slot.right << " in " << panel.left;
        EXPECT_FALSE(slot.Overlaps(map));
        // Compares a slot with the one before it, which the first slot doesn't have; five slots
        // give four pairs.
        if (i > 0) {
            EXPECT_FALSE(slot.Overlaps(test::CanvasBox::Of(*list->GetChild(i - 1))));
        }
    }
}
