#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/VideoRoundPlay.h"
#include "bingo/BingoGirdNode.h"
#include "bingo/BingoRoundLinks.h"
#include "bingo/BingoRoundRules.h"
#include "bingo/BingoGameUiCtrl.h"
#include "bingo/BingoToolUiCtrl.h"
#include "bingo/PlayerDataMannager.h"
#include "bingo/RaltoGamePanelCtrl.h"
#include "core/GamePlayPosManager.h"
#include "core/MessageBoxCtrl.h"
#include "core/UIManager.h"
#include "engine/Prefs.h"
#include "engine/render/HeadlessRenderer.h"
#include "monetization/AdsSuperManager.h"
#include "monetization/HouseAdNetwork.h"
#include "core/UIType.h"
#include "engine/Node.h"
#include "engine/ui/Text.h"
#include "profile/PlayerGlobalData.h"
#include "tests/support/CanvasBox.h"
#include "tests/support/Harness.h"
#include "tests/support/LoopScreens.h"
#include "tests/support/SandboxStore.h"
#include "videobingo/VdioBingoGameUICtrl.h"
#include "videobingo/VdioBingoReadingUICtrl.h"
#include "videobingo/VdioBingoToolsUICtrl.h"

namespace {
using D = PlayerDataMannager;
constexpr double kFrame = test::Harness::kFrame;

struct VideoRound : ::testing::Test {
    // Declared before the harness: the round's last sounds are played while the harness shuts down.
    std::vector<std::string> sounds;
    std::vector<std::pair<int, double>> announced;  // number, game time
    test::Harness h;

    VideoRound() {
        BingoRoundLinks::playSound() = [this](std::string name) { sounds.push_back(name); };
        // Not the player's very first round: no rules box.
        PlayerGlobalData::SetplayerPlayerCurrentlevelTimes(5);
    }
    VdioBingoGameUICtrl* round() { return VdioBingoGameUICtrl::instance(); }
    VdioBingoToolsUICtrl* tools() { return dynamic_cast<VdioBingoToolsUICtrl*>(BingoToolUiCtrl::instance()); }
    VdioBingoReadingUICtrl* reading() { return dynamic_cast<VdioBingoReadingUICtrl*>(RaltoReadingUICtrl::instance()); }
    void Start(int cards, int speed = 2, bool autoDaub = false) {
        D::SetsystemyCallNumberSpeedLevel(speed);
        D::SetvdioBingoIsAutoSelectNumber(autoDaub ? 1 : 0);
        VideoRoundPlay::Open(cards);
        h.Frames(2);
        ASSERT_NE(round(), nullptr);
        round()->onChangeNumberBall.Add(
            eng::Action<int>([this](int n) { announced.emplace_back(n, h.rt().clock.time); }));
        ASSERT_TRUE(VideoRoundPlay::StepUntilPlaying(h.rt()));
    }
    int LeftShown() {
        return std::stoi(h.Find("Canvas/UIRoot/VdioBingoGame/Tools/NumberLeftbg/NumberLeft")->GetComponent<eng::Text>()->text);
    }
    bool RoundOpen() { return UIManager::instance()->IsOpen(&UIType::VdioBingoMainGame); }
    int Count(const std::string& sound) { return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound)); }
    // A cell of a called number still open on some card, or null.
    BingoGirdNode* OpenCalledCell(RaltoGamePanelCtrl** panelOut) {
        for (RaltoGamePanelCtrl* p : round()->m_Panels)
            for (int n : round()->_showedNumbers)
                for (BingoGirdNode* c : p->GetNodesByNumber(n, false)) {
                    *panelOut = p;
                    return c;
                }
        return nullptr;
    }
    // Puts a diamond on the first card's cell of the first planned number it holds (the free centre aside)
    // and plays on until the auto-daub has marked it; the cell, or null when no planned number is on the card.
    BingoGirdNode* DiamondAutoDaubed() {
        BingoGirdNode* diamond = nullptr;
        for (int n : round()->_bingoNumbers) {
            for (BingoGirdNode* cell : round()->m_Panels.front()->GetNodesByNumber(n, false))
                if (!(cell->hori == 2 && cell->vert == 2)) diamond = cell;
            if (diamond) break;
        }
        if (!diamond) return nullptr;
        diamond->SetNodeItemType(ItemType::Diamond, false);
        for (int i = 0; i < 3000 && diamond->itemState != ItemState::Selected; ++i) h.Frames(1);
        return diamond;
    }
    BingoGirdNode* UncalledCell(RaltoGamePanelCtrl** panelOut) {
        for (RaltoGamePanelCtrl* p : round()->m_Panels)
            for (BingoGirdNode* c : p->GetAllUnSelectGridNodes())
                if (!round()->CheckIsSelectInTarget(c->number)) {
                    *panelOut = p;
                    return c;
                }
        return nullptr;
    }
};

TEST_F(VideoRound, CallsThe29PlannedBallsAtEachSpeedAndEndsOnTheClock) {
    const struct {
        int speed, cards;
        double interval;
    } cases[] = {{1, 1, 5}, {2, 2, 4}, {3, 3, 3}, {4, 4, 2}, {5, 4, 1}, {5, 1, 1}};
    for (auto c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + ", cards " + std::to_string(c.cards));
        announced.clear();
        Start(c.cards, c.speed);
        EXPECT_EQ(static_cast<int>(round()->m_Panels.size()), c.cards);
        const std::vector<int> planned = round()->_bingoNumbers;
        ASSERT_EQ(planned.size(), 29u);
        EXPECT_EQ(LeftShown(), 29);
        // Numbers left counts down with every announcement.
        int lastLeft = 29;
        while (!round()->_isStartCalcTime) {
            h.Frames(1);
            EXPECT_LE(LeftShown(), lastLeft);
            lastLeft = LeftShown();
        }
        h.Step(1.1);
        EXPECT_EQ(LeftShown(), 0);
        ASSERT_EQ(announced.size(), 29u);
        for (std::size_t i = 0; i < announced.size(); ++i) {
            EXPECT_EQ(announced[i].first, planned[i]);
            if (i > 0) {
                EXPECT_NEAR(announced[i].second - announced[i - 1].second, c.interval, 1.5 * kFrame) << i;
            }
        }
        // The clock runs 45 s from the last ball, then the round is over and counted.
        EXPECT_NE(D::gameState(), GameState::GameOver);
        h.Step(45 - 1.1 - 0.2);
        EXPECT_NE(D::gameState(), GameState::GameOver);
        h.Step(0.4);
        EXPECT_EQ(D::gameState(), GameState::GameOver);
        EXPECT_EQ(Count("round_over"), 1);
        // The tip for 3 s, then the round closes into the summary.
        h.Step(3.0 + 1.2);
        EXPECT_FALSE(RoundOpen());
        EXPECT_TRUE(h.Logged("ColoseGameUI"));
        sounds.clear();
        h.rt().logLines.clear();
    }
}

// Runs the round to the end of the balls, daubing nothing.
void RunToEndClock(VideoRound& t) {
    ASSERT_TRUE(VideoRoundPlay::StepUntilBallsOut(t.h.rt()));
    t.h.Step(1.1);  // the last announcement
}

TEST_F(VideoRound, AutoDaubMarksEachCalledNumberOnEveryCardOneAndAHalfSecondsAfterItShows) {
    for (bool autoDaub : {true, false}) {
        SCOPED_TRACE(autoDaub ? "auto-daub on" : "auto-daub off");
        Start(4, 1, autoDaub);
        for (int ball = 0; ball < 4; ++ball) {
            // Step to the moment the next ball shows.
            const std::size_t shown = round()->_showedNumbers.size();
            if (ball > 0)
                while (round()->_showedNumbers.size() == shown) h.Frames(1);
            const int number = round()->_showedNumbers.back();
            // The free centre is daubed from the start, whatever is called.
            auto isCentre = [](const BingoGirdNode* c) { return c->hori == 2 && c->vert == 2; };
            auto openCells = [&] {
                int open = 0, all = 0;
                for (RaltoGamePanelCtrl* p : round()->m_Panels) {
                    for (const BingoGirdNode* c : p->GetNodesByNumber(number, false)) open += isCentre(c) ? 0 : 1;
                    for (const BingoGirdNode* c : p->GetNodesByNumber(number, true)) all += isCentre(c) ? 0 : 1;
                }
                return std::pair{open, all};
            };
            h.Step(1.4);
            const auto before = openCells();
            EXPECT_EQ(before.first, before.second) << number;
            h.Step(0.2);
            const auto after = openCells();
            EXPECT_EQ(after.first, autoDaub ? 0 : after.second) << number;
        }
        UIManager::instance()->Close(&UIType::VdioBingoMainGame);
        h.Frames(2);
    }
}

TEST_F(VideoRound, ARoundClosedRightAfterAFirstDiamondIsAutoDaubedLeavesTheNextRoundAlone) {
    // Both close the round screen at once (the screen-mode simulator does the first between rounds).
    const struct {
        const char* name;
        bool throughSettings;
    } closes[] = {{"screen closed", false}, {"back to the lobby from the settings", true}};
    for (auto c : closes) {
        SCOPED_TRACE(c.name);
        D::SetplayerGameDiamonCount(0);
        Start(1, 5, true);
        // The room's first diamond.
        BingoGirdNode* diamond = DiamondAutoDaubed();
        ASSERT_NE(diamond, nullptr);
        ASSERT_EQ(diamond->itemState, ItemState::Selected);
        EXPECT_EQ(D::playerGameDiamonCount(), 1);  // booked with the daub itself

        // Closed before the diamond's flourish, and the next round opened at once.
        if (c.throughSettings) {
            ASSERT_TRUE(h.Tap("Canvas/UIRoot/VdioBingoGame/Tools/menu"));
            h.Step(0.2);
            ASSERT_TRUE(h.Tap("Canvas/UIRoot/VdioBingoSetUI/Content/ReturnGame"));
            ASSERT_FALSE(RoundOpen());
            UIManager::instance()->Close(&UIType::Dating2UI);
        } else {
            UIManager::instance()->Close(&UIType::VdioBingoMainGame);
        }
        sounds.clear();
        announced.clear();
        D::SetvdioBingoIsAutoSelectNumber(0);
        VideoRoundPlay::Open(1);
        h.Frames(2);
        ASSERT_NE(round(), nullptr);
        round()->onChangeNumberBall.Add(eng::Action<int>([this](int n) { announced.emplace_back(n, h.rt().clock.time); }));
        // Nobody closes anything: the new round counts down and calls its balls by itself.
        bool tipShown = false;
        for (int i = 0; i < static_cast<int>(10 / kFrame); ++i) {
            h.Frames(1);
            ASSERT_NE(reading(), nullptr);
            tipShown |= reading()->m_BoundsPoolTip && reading()->m_BoundsPoolTip->activeSelf();
        }
        EXPECT_FALSE(tipShown);
        EXPECT_EQ(Count("bonus_get"), 0);
        EXPECT_EQ(D::gameState(), GameState::PlayIng);
        EXPECT_FALSE(announced.empty());
        EXPECT_EQ(D::playerGameDiamonCount(), 1);
        UIManager::instance()->Close(&UIType::VdioBingoMainGame);
        h.Frames(2);
    }
}

TEST_F(VideoRound, AFifthDiamondCashesThePoolOutHoweverSoonItsRoundScreenGoes) {
    // The HUD empties the slots 2 s after the fifth diamond lands (3.5 s after its daub); the room must
    // not keep its five diamonds when the screen goes before that, or when a round finds five held.
    const struct {
        const char* name;
        double closeAfter;  // seconds after the daub; < 0: five held when the round opens
    } cases[] = {{"closed at the daub", 0.0}, {"closed while the diamond flies", 1.0},
                 {"closed after it landed", 2.5}, {"five held when a round opens", -1}};
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        PlayerGlobalData::gameNowrRoomId() = 1;  // the room the pool is kept for
        D::SetPlayerGetFirstGetGameDiamonTime(std::to_string(h.wall().NowTicks()));
        D::SetPlayerGameCoinForDiamon(7000);
        if (c.closeAfter < 0) {
            D::SetplayerGameDiamonCount(5);
        } else {
            D::SetplayerGameDiamonCount(4);
            Start(1, 5, true);
            // The fifth diamond.
            BingoGirdNode* diamond = DiamondAutoDaubed();
            ASSERT_NE(diamond, nullptr);
            ASSERT_EQ(diamond->itemState, ItemState::Selected);
            EXPECT_EQ(D::playerGameDiamonCount(), 5);
            EXPECT_GE(PlayerGlobalData::getCoinForNowBureau(), 7000);  // paid at the daub
            h.Step(c.closeAfter);
            ASSERT_TRUE(h.Tap("Canvas/UIRoot/VdioBingoGame/Tools/menu"));
            h.Step(0.2);
            ASSERT_TRUE(h.Tap("Canvas/UIRoot/VdioBingoSetUI/Content/ReturnGame"));
            ASSERT_FALSE(RoundOpen());
            UIManager::instance()->Close(&UIType::Dating2UI);
            h.Frames(2);
            EXPECT_EQ(D::playerGameDiamonCount(), 0);
        }
        // The next round starts a new set: empty slots, and a first diamond placed on its card.
        VideoRoundPlay::Open(1);
        h.Frames(2);
        ASSERT_NE(round(), nullptr);
        EXPECT_EQ(D::playerGameDiamonCount(), 0);
        eng::Node* slots = tools()->m_BunsDiamonList.Get();
        ASSERT_NE(slots, nullptr);
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(slots->GetChild(i)->Find("Hue")->activeSelf()) << i;
        h.Step(1.5);  // the items come with the cards
        int diamonds = 0;
        for (BingoGirdNode& cell : round()->m_Panels.front()->gird()->allNewGirdNodes())
            diamonds += cell.itemType == ItemType::Diamond ? 1 : 0;
        EXPECT_EQ(diamonds, 1);
        UIManager::instance()->Close(&UIType::VdioBingoMainGame);
        h.Frames(2);
    }
}

TEST_F(VideoRound, CalledNumbersAreDaubableAtAnyTimeAndUncalledOnesAreRefusedForFree) {
    // A power-up in stock, so that accepted daubs charge it.
    D::ChangeToolsCount(ItemType::Coin, 5, true);
    Start(2, 5);
    h.Step(3);
    RaltoGamePanelCtrl* panel = nullptr;
    BingoGirdNode* wrong = UncalledCell(&panel);
    ASSERT_NE(wrong, nullptr);
    const float usedBefore = round()->m_GameUseTime;
    sounds.clear();
    panel->OnClickGrid(panel, wrong->hori, wrong->vert);
    EXPECT_EQ(wrong->itemState, ItemState::UnSelected);
    EXPECT_EQ(Count("daub_wrong"), 1);
    EXPECT_EQ(round()->m_GameUseTime, usedBefore);

    // While balls are called a daub charges the power-up...
    BingoGirdNode* right = nullptr;
    for (int tries = 0; tries < 20 && !(right = OpenCalledCell(&panel)); ++tries) h.Step(1);
    ASSERT_NE(right, nullptr);
    const int clicks = round()->m_NowClickTimes;
    panel->OnClickGrid(panel, right->hori, right->vert);
    EXPECT_EQ(right->itemState, ItemState::Selected);
    h.Step(0.2);
    EXPECT_EQ(round()->m_NowClickTimes, clicks + 1);

    // ... after the last ball a late daub is still accepted, charges nothing and costs nothing.
    RunToEndClock(*this);
    h.Step(2);
    BingoGirdNode* late = OpenCalledCell(&panel);
    ASSERT_NE(late, nullptr);
    const int clicksAfter = round()->m_NowClickTimes;
    const float usedAfter = round()->m_GameUseTime;
    panel->OnClickGrid(panel, late->hori, late->vert);
    EXPECT_EQ(late->itemState, ItemState::Selected);
    h.Step(0.2);
    EXPECT_EQ(round()->m_NowClickTimes, clicksAfter);
    EXPECT_NEAR(round()->m_GameUseTime, usedAfter + 0.2, 2 * kFrame);
}

TEST_F(VideoRound, TheOffersComeAfterTheLastBallAtMostThreeSecondsLater) {
    const struct {
        int speed;
        double offerAfter;
    } cases[] = {{5, 1.0}, {4, 2.0}, {2, 3.0}};
    for (auto c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed));
        Start(1, c.speed);
        ASSERT_TRUE(VideoRoundPlay::StepUntilBallsOut(h.rt()));
        eng::Node* ball = h.Find("Canvas/UIRoot/VdioBingoGame/Tools/Ball");
        auto offerShown = [&] {
            for (auto& ch : ball->children())
                if (ch->name == "AddBallButton" && ch->activeSelf()) return true;
            return false;
        };
        h.Step(c.offerAfter - 0.1);
        EXPECT_FALSE(offerShown());
        h.Step(0.2);
        EXPECT_TRUE(offerShown());
        // The clock with its end button replaces the power meter 0.8 s later.
        h.Step(0.9);
        EXPECT_TRUE(h.Find("Canvas/UIRoot/VdioBingoGame/Tools/GameTime")->activeSelf());
        EXPECT_FALSE(h.Find("Canvas/UIRoot/VdioBingoGame/Tools/Power")->activeSelf());
        UIManager::instance()->Close(&UIType::VdioBingoMainGame);
        h.Frames(2);
    }
}

TEST_F(VideoRound, ThreeBallsBoughtDuringTheEndClockStopItCallTheBallsAndStartAFreshClock) {
    test::InstallSandboxStore(h.rt());
    Start(2, 3);
    RunToEndClock(*this);
    h.Step(10);
    // The player presses the offer ball: the purchase panel opens and holds the clock.
    eng::Node* ball = h.Find("Canvas/UIRoot/VdioBingoGame/Tools/Ball");
    eng::Node* offer = nullptr;
    for (auto& ch : ball->children())
        if (ch->name == "AddBallButton" && ch->activeSelf()) offer = ch.get();
    ASSERT_NE(offer, nullptr);
    tools()->OnClickAddBallButton(offer);
    EXPECT_TRUE(BingoGameUiCtrl::inBuyTocketOrBall());
    const float used = round()->m_GameUseTime;
    h.Step(5);
    EXPECT_NEAR(round()->m_GameUseTime, used, 1e-4);

    // Bought through the store (the sandbox approves on a later frame).
    ASSERT_TRUE(h.Tap("Canvas/UIRoot/VdioBingoGame/Reading/BuyAddBall/content/Buy"));
    while (!round()->HasPendingPurchase()) h.Frames(1);
    const double bought = h.rt().clock.time;
    EXPECT_EQ(h.rt().prefs().Orders().size(), 1u);
    EXPECT_EQ(round()->_bingoNumbers.size(), 29u);
    h.Step(0.5);
    EXPECT_NEAR(round()->m_GameUseTime, used, 1e-4) << "held from the moment of the purchase";
    h.Step(0.6);
    EXPECT_EQ(round()->_bingoNumbers.size(), 32u);
    EXPECT_EQ(LeftShown(), 3);
    // The ready-go (1 s), then the first new ball at once and the others at the call interval.
    while (round()->_showedNumbers.size() < 30) h.Frames(1);
    EXPECT_NEAR(h.rt().clock.time - bought, 2.0, 2 * kFrame);
    EXPECT_FALSE(round()->_isStartCalcTime);
    h.Step(3 - 0.1);
    EXPECT_EQ(round()->_showedNumbers.size(), 30u);
    h.Step(0.2);
    EXPECT_EQ(round()->_showedNumbers.size(), 31u);
    h.Step(3);
    EXPECT_EQ(round()->_showedNumbers.size(), 32u);
    // After the third a fresh 45 s clock.
    EXPECT_TRUE(round()->_isStartCalcTime);
    EXPECT_LT(round()->m_GameUseTime, 0.2f);
    h.Step(44);
    EXPECT_NE(D::gameState(), GameState::GameOver);
    h.Step(1.2);
    EXPECT_EQ(D::gameState(), GameState::GameOver);
}

TEST_F(VideoRound, TheAddBallPowerUpLengthensTheListOrCallsOneMoreBallAfterTheEnd) {
    Start(3, 5);
    h.Step(2.2);
    // While balls are still called: only the list grows.
    const int left = LeftShown();
    round()->ToolsAddBingoNumber(1);
    EXPECT_EQ(round()->_bingoNumbers.size(), 30u);
    EXPECT_EQ(LeftShown(), left + 1);
    RunToEndClock(*this);
    EXPECT_EQ(round()->_showedNumbers.size(), 30u);

    // After the end: one more ball half a second later, then a fresh clock.
    h.Step(20);
    round()->ToolsAddBingoNumber(1);
    h.Step(0.4);
    EXPECT_EQ(round()->_showedNumbers.size(), 30u);
    h.Step(0.2);
    EXPECT_EQ(round()->_showedNumbers.size(), 31u);
    EXPECT_TRUE(round()->_isStartCalcTime);
    EXPECT_LT(round()->m_GameUseTime, 0.2f);
}

TEST_F(VideoRound, TheRocketRecountsFiveSecondsLaterAndTheRoundGoesOn) {
    Start(2, 5);
    RunToEndClock(*this);
    h.Step(5);
    const int before = D::getAllBingoCount();
    reading()->OnClickShowBuyHuoJian();
    reading()->BuyHuoJianSucess();
    h.Step(4.8);
    EXPECT_EQ(D::getAllBingoCount(), before);
    h.Step(0.4);
    // Every card has completed one more line.
    EXPECT_GE(D::getAllBingoCount(), before + 2);
    EXPECT_NE(D::gameState(), GameState::GameOver);
    EXPECT_TRUE(RoundOpen());
    const float used = round()->m_GameUseTime;
    h.Step(1);
    EXPECT_NEAR(round()->m_GameUseTime, used + 1, 2 * kFrame) << "the clock runs again";
}

TEST_F(VideoRound, TheSettingsPanelHoldsTheCallingAndResumesIt) {
    Start(2, 4);
    h.Step(3);
    ASSERT_TRUE(h.Tap("Canvas/UIRoot/VdioBingoGame/Tools/menu"));
    EXPECT_EQ(D::gameState(), GameState::Stop);
    EXPECT_TRUE(UIManager::instance()->IsOpen(&UIType::VdioBingoSetUI));
    const std::size_t called = round()->_showedNumbers.size();
    h.Step(10);
    EXPECT_EQ(round()->_showedNumbers.size(), called);
    // The speed changes from 2 s to 1 s while the panel is open.
    ASSERT_TRUE(h.Tap("Canvas/UIRoot/VdioBingoSetUI/Content/Speed/Level5"));
    ASSERT_TRUE(h.Tap("Canvas/UIRoot/VdioBingoSetUI/Content/CloseButton"));
    h.Step(0.35);
    EXPECT_EQ(D::gameState(), GameState::PlayIng);
    // Calling goes on from where the pause found it, now at the new interval.
    while (round()->_showedNumbers.size() == called) h.Frames(1);
    const double first = h.rt().clock.time;
    while (round()->_showedNumbers.size() == called + 1) h.Frames(1);
    EXPECT_NEAR(h.rt().clock.time - first, 1.0, 1.5 * kFrame);
}

TEST_F(VideoRound, BackToTheLobbyFromTheSettingsPaysNothingAndKeepsTheStakeSpent) {
    // Without an interstitial ready the lobby opens at once; with one, it opens as the ad comes up, under it.
    for (bool adReady : {false, true}) {
        SCOPED_TRACE(adReady ? "interstitial ready" : "no interstitial");
        if (adReady) {
            HouseAdNetwork::Settings quick;
            quick.fillRate = 1;
            quick.loadSeconds = 1;
            h.rt().SetService<IAdNetwork>(std::make_shared<HouseAdNetwork>(quick, 11));
            h.Frames(1);
            AdsSuperManager::instance()->Init();
            h.Step(2);
            ASSERT_TRUE(AdsSuperManager::instance()->InterAdIsLoad());
        }
        PlayerGlobalData::SetPlayerDiamonCount(50);
        D::SetsystemyCallNumberSpeedLevel(5);
        D::SetvdioBingoIsAutoSelectNumber(1);
        VideoRoundPlay::Open(4);
        ASSERT_TRUE(BingoRoundRules::PayStake());
        const double afterStake = PlayerGlobalData::PlayerDiamonCount();
        EXPECT_LT(afterStake, 50);
        ASSERT_TRUE(VideoRoundPlay::StepUntilPlaying(h.rt()));
        VideoRoundPlay::PlayFor(h.rt(), 20, false);
        ASSERT_TRUE(h.Tap("Canvas/UIRoot/VdioBingoGame/Tools/menu"));
        h.Step(0.4);  // the panel grows in
        ASSERT_TRUE(h.Tap("Canvas/UIRoot/VdioBingoSetUI/Content/ReturnGame"));
        EXPECT_FALSE(RoundOpen());
        EXPECT_EQ(UIManager::instance()->IsOpen(&UIType::Dating2UI), !adReady);
        h.Step(0.1);
        EXPECT_TRUE(UIManager::instance()->IsOpen(&UIType::Dating2UI));
        EXPECT_EQ(h.Find("[HouseAds]/HouseInterstitial") != nullptr, adReady);
        h.Step(5);
        EXPECT_FALSE(UIManager::instance()->IsOpen(&UIType::VdioBingoSetUI));
        EXPECT_FALSE(UIManager::instance()->IsOpen(&UIType::RaltoSumary));
        EXPECT_EQ(PlayerGlobalData::PlayerDiamonCount(), afterStake);
        UIManager::instance()->Close(&UIType::Dating2UI);
        h.Frames(2);
    }
}

TEST_F(VideoRound, TheMenuPausesOnlyARoundThatIsPlaying) {
    const GameState cases[] = {GameState::PlayIng, GameState::Stop, GameState::GameOver};
    for (GameState before : cases) {
        SCOPED_TRACE(static_cast<int>(before));
        Start(1, 5);
        D::gameState() = before;
        ASSERT_TRUE(h.Tap("Canvas/UIRoot/VdioBingoGame/Tools/menu"));
        EXPECT_TRUE(UIManager::instance()->IsOpen(&UIType::VdioBingoSetUI));
        EXPECT_EQ(D::gameState(), before == GameState::PlayIng ? GameState::Stop : before);
        UIManager::instance()->Close(&UIType::VdioBingoSetUI);
        UIManager::instance()->Close(&UIType::VdioBingoMainGame);
        h.Frames(2);
    }
}

TEST_F(VideoRound, OnlyThePlayersVeryFirstRoundShowsTheRulesBeforeTheCountdown) {
    PlayerGlobalData::SetplayerPlayerCurrentlevelTimes(0);
    D::SetsystemyCallNumberSpeedLevel(5);
    VideoRoundPlay::Open(1);
    h.Step(4);
    ASSERT_TRUE(UIManager::instance()->IsOpen(&MessageBoxType::BingoTip));
    eng::Node* box = UIManager::instance()->GetUI(&MessageBoxType::BingoTip);
    EXPECT_EQ(box->Find("Content/Tile")->GetComponent<eng::Text>()->text, "Bingo Rules");
    EXPECT_NE(box->Find("Content/Content")->GetComponent<eng::Text>()->text.find("bad daub doesn\u2019t count"),
              std::string::npos);
    h.Step(10);
    EXPECT_EQ(D::gameState(), GameState::Init) << "the round waits for the player";
    ASSERT_TRUE(VideoRoundPlay::DismissPopups(h.rt()));
    h.Step(3.9);
    EXPECT_EQ(D::gameState(), GameState::Init);
    h.Step(0.5);
    EXPECT_EQ(D::gameState(), GameState::PlayIng);

    // The next round counts down at once.
    UIManager::instance()->Close(&UIType::VdioBingoMainGame);
    UIManager::instance()->Close(&MessageBoxType::BingoTip);
    h.Frames(2);
    VideoRoundPlay::Open(1);
    h.Step(1.1 + 1.5 + 4.1);
    EXPECT_EQ(D::gameState(), GameState::PlayIng);
    EXPECT_FALSE(UIManager::instance()->IsOpen(&MessageBoxType::BingoTip));
}

// ---------------------------------------------------------------- a round ends once, and pays what was bought

TEST_F(VideoRound, EndButtonPressedAgainAfterTheRoundIsOverDoesNotEndItTwice) {
    Start(2, 5);
    RunToEndClock(*this);
    h.Step(3);
    ASSERT_TRUE(h.Tap("Canvas/UIRoot/VdioBingoGame/Tools/GameTime/EndButton"));
    EXPECT_EQ(D::gameState(), GameState::GameOver);
    EXPECT_FALSE(h.Find("Canvas/UIRoot/VdioBingoGame/Tools/GameTime/EndButton")->activeSelf());
    tools()->OnClickEndGame();
    reading()->VidoRaltoGameOver(false);
    round()->DoGameOver(false);  // the clock running out, or a full card, after the button
    round()->DoGameNoDelayOver();
    h.Step(5);
    EXPECT_EQ(Count("round_over"), 1);
    int closes = 0;
    for (auto& l : h.rt().logLines) closes += l.find("ColoseGameUI") != std::string::npos;
    EXPECT_EQ(closes, 1);
}

TEST_F(VideoRound, BallsBoughtInTheLastSecondOfTheClockAreStillCalled) {
    Start(1, 5);
    RunToEndClock(*this);
    tools()->OnClickAddBallButton(nullptr);
    // The clock stands at 0.5 s left when the purchase succeeds.
    round()->m_GameUseTime = round()->m_GameCanUseTime - 0.5f;
    reading()->BuyAddBallSucess();
    h.Step(2.5);
    EXPECT_NE(D::gameState(), GameState::GameOver);
    EXPECT_EQ(round()->_showedNumbers.size(), 30u);
}

TEST_F(VideoRound, ARocketBoughtInTheLastSecondsIsCountedBeforeTheRoundEnds) {
    Start(2, 5);
    RunToEndClock(*this);
    const int before = D::getAllBingoCount();
    round()->m_GameUseTime = round()->m_GameCanUseTime - 1.0f;
    reading()->OnClickShowBuyHuoJian();
    reading()->BuyHuoJianSucess();
    h.Step(5.2);
    EXPECT_NE(D::gameState(), GameState::GameOver);
    EXPECT_GE(D::getAllBingoCount(), before + 2);
    h.Step(1.2);
    EXPECT_EQ(D::gameState(), GameState::GameOver);
    EXPECT_GE(D::getAllBingoCount(), before + 2);
}

TEST_F(VideoRound, APowerUpBallAfterTheRoundIsOverIsNotCalled) {
    Start(1, 5);
    RunToEndClock(*this);
    tools()->OnClickEndGame();
    ASSERT_EQ(D::gameState(), GameState::GameOver);
    round()->ToolsAddBingoNumber(1);
    h.Step(1);
    EXPECT_EQ(round()->_bingoNumbers.size(), 29u);
    EXPECT_EQ(round()->_showedNumbers.size(), 29u);
}

TEST_F(VideoRound, APowerUpBallAddedWhilePausedIsCalledWhenPlayResumes) {
    Start(1, 5);
    RunToEndClock(*this);
    ASSERT_TRUE(h.Tap("Canvas/UIRoot/VdioBingoGame/Tools/menu"));
    ASSERT_EQ(D::gameState(), GameState::Stop);
    round()->ToolsAddBingoNumber(1);
    h.Step(3);
    EXPECT_EQ(round()->_showedNumbers.size(), 29u);
    ASSERT_TRUE(h.Tap("Canvas/UIRoot/VdioBingoSetUI/Content/CloseButton"));
    h.Step(0.5);
    EXPECT_EQ(round()->_showedNumbers.size(), 30u);
    EXPECT_TRUE(round()->_isStartCalcTime);
}

TEST_F(VideoRound, TheBoardLightsTheCalledNumbersInTheirColumnsColour) {
    Start(2, 5);
    const struct {
        int number;
        eng::Color colour;
    } cases[] = {{15, {1, 0, 0, 1}},
                 {16, {1, 0.92156863f, 0.015686275f, 1}},
                 {45, {0, 1, 0, 1}},
                 {46, {0.2999027f, 0.9031953f, 0.9485294f, 1}},
                 {75, {1, 0, 1, 1}}};
    for (auto c : cases) {
        const eng::Color got = reading()->_panelNumberShowColor[static_cast<std::size_t>((c.number - 1) / 15)];
        EXPECT_EQ(got.r, c.colour.r) << c.number;
        EXPECT_EQ(got.g, c.colour.g) << c.number;
        EXPECT_EQ(got.b, c.colour.b) << c.number;
    }
    RunToEndClock(*this);
    ASSERT_EQ(reading()->_panelNumbers.size(), 75u);
    const eng::Color plain = h.Find("Canvas/UIRoot/VdioBingoGame/Reading/NumberShow/Numbers")
                                 ->GetChild(0)
                                 ->GetComponent<eng::Text>()
                                 ->color;
    int lit = 0;
    for (int n = 1; n <= 75; ++n) {
        const eng::Color col = reading()->_panelNumbers[static_cast<std::size_t>(n - 1)]->color;
        const bool called = round()->CheckIsSelectInTarget(n);
        const eng::Color want = called ? reading()->_panelNumberShowColor[static_cast<std::size_t>((n - 1) / 15)] : plain;
        EXPECT_TRUE(col.r == want.r && col.g == want.g && col.b == want.b) << n;
        lit += called;
        EXPECT_EQ(reading()->_panelNumbers[static_cast<std::size_t>(n - 1)]->text, std::to_string(n));
    }
    EXPECT_EQ(lit, 29);
}

TEST_F(VideoRound, TheBoardMovesToItsCentreWithOneOrTwoCardsOnly) {
    for (int cards = 1; cards <= 4; ++cards) {
        D::SetsystemyCallNumberSpeedLevel(5);
        VideoRoundPlay::Open(cards);
        h.Frames(3);
        eng::Node* board = h.Find("Canvas/UIRoot/VdioBingoGame/Reading/NumberShow");
        const float authoredY = -45;  // the template's place
        if (cards <= 2)
            EXPECT_LT(board->rect.anchoredPosition.y, authoredY - 1) << cards;
        else
            EXPECT_FLOAT_EQ(board->rect.anchoredPosition.y, authoredY) << cards;
        UIManager::instance()->Close(&UIType::VdioBingoMainGame);
        h.Frames(2);
    }
}

TEST_F(VideoRound, TheRackKeepsSixBallsAndTheMenuHintShowsOnlyOnce) {
    Start(1, 5);
    EXPECT_TRUE(h.Find("Canvas/UIRoot/VdioBingoGame/Tools/Hand")->activeSelf()) << "the first start ever";
    eng::Node* rack = h.Find("Canvas/UIRoot/VdioBingoGame/Tools/BallContaner");
    while (!round()->_isStartCalcTime) {
        h.Frames(1);
        EXPECT_LE(tools()->_ballContainer.size(), 6u);
    }
    // The last ball comes onto the rack after its roll; the one it pushes off goes a second later.
    h.Step(4);
    EXPECT_EQ(rack->childCount(), 6u);

    UIManager::instance()->Close(&UIType::VdioBingoMainGame);
    h.Frames(2);
    Start(1, 5);
    EXPECT_FALSE(h.Find("Canvas/UIRoot/VdioBingoGame/Tools/Hand")->activeSelf()) << "never again";
}

// The pool's "+50" rises from the coin row past the timer: wherever it crosses the timer, the timer is drawn
// over it, so the frame shows the same timer with or without the rising coins.
TEST_F(VideoRound, BonusPoolsRisingCoinsPassBehindItsTimer) {
    Start(1);
    D::SetplayerGameDiamonCount(1);
    D::SetPlayerGetFirstGetGameDiamonTime(std::to_string(h.rt().NowTicks()));
    eng::Node* pool = h.Find("Canvas/UIRoot/VdioBingoGame/Tools/BunsPooL");
    eng::Node* timer = h.Find("Canvas/UIRoot/VdioBingoGame/Tools/BunsPooL/TimeText");
    ASSERT_TRUE(pool && timer);
    // The timer's row, less its rounded ends (the digits sit in the middle).
    test::CanvasBox timerBox = test::CanvasBox::Of(*timer);
    const float ends = (timerBox.top - timerBox.bottom) / 2;
    timerBox.left += ends;
    timerBox.right -= ends;
    tools()->ShowBunsAddCoinEffect(50);
    // The copies rising now (the round's own daubs may add some of their own).
    auto rising = [&] {
        std::vector<eng::Node*> copies;
        for (std::size_t i = 0; i < pool->childCount(); ++i)
            if (pool->GetChild(i)->name == "AddCoinText" && pool->GetChild(i)->activeSelf())
                copies.push_back(pool->GetChild(i));
        return copies;
    };
    eng::HeadlessRenderer r;
    auto timerPixels = [&] {
        r.Render(h.rt());
        std::vector<std::uint32_t> px;
        for (int y = static_cast<int>(375 - timerBox.top); y < static_cast<int>(375 - timerBox.bottom); ++y)
            for (int x = static_cast<int>(667 + timerBox.left); x < static_cast<int>(667 + timerBox.right); ++x) {
                const auto c = r.PixelAt(x, y);
                px.push_back(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
            }
        return px;
    };
    int crossings = 0;
    for (int step = 0; step < 9; ++step) {
        h.Step(0.2);
        const std::vector<eng::Node*> copies = rising();
        ASSERT_FALSE(copies.empty());
        if (std::none_of(copies.begin(), copies.end(),
                         [&](eng::Node* c) { return test::CanvasBox::Of(*c).Overlaps(timerBox); }))
            continue;
        ++crossings;
        const auto with = timerPixels();
        for (eng::Node* c : copies) c->SetActive(false);
        const auto without = timerPixels();
        for (eng::Node* c : copies) c->SetActive(true);
        EXPECT_EQ(with, without) << "at " << 0.2 * (step + 1) << " s";
    }
    EXPECT_GT(crossings, 2);
}
}  // namespace

namespace {
// Leaving a round for the bet screen fades it out for a second before it closes; a play pressed in that
// second must give a round that stays and plays, not the fading one shown again until it closes itself.
TEST(VideoRoundFromTheBetScreen, PlayPressedWhileTheLeftRoundFadesOpensARoundThatPlays) {
    using namespace test::loop;
    const std::string play = kBet + "/Content/BuyButton/PlayBinoNow";
    test::Harness h({.startGame = true});
    PlayerGlobalData::SetplayerPlayerCurrentlevelTimes(5);  // no rules box
    PlayerGlobalData::SetPlayerDiamonCount(100);
    ASSERT_TRUE(OpenBetScreen(h));
    ASSERT_TRUE(h.Tap(play));
    ASSERT_TRUE(VideoRoundPlay::StepUntilPlaying(h.rt()));
    eng::Ref<VdioBingoGameUICtrl> left(VdioBingoGameUICtrl::instance());
    ASSERT_TRUE(left);

    h.PressBack();
    h.Step(0.3);
    ASSERT_TRUE(left && left->closing());
    ASSERT_TRUE(h.Find(kBet));
    ASSERT_TRUE(h.Tap(play));
    h.Step(1.5);  // past the left round's second, and the bet screen's
    EXPECT_FALSE(left);
    EXPECT_TRUE(UIManager::instance()->IsOpen(&UIType::VdioBingoMainGame));
    EXPECT_FALSE(UIManager::instance()->IsOpen(&UIType::RaltoYaZhu));
    VdioBingoGameUICtrl* round = VdioBingoGameUICtrl::instance();
    ASSERT_NE(round, nullptr);
    EXPECT_FALSE(round->closing());
    // Counting down: the back key waits for the round, whatever the left round did as it went.
    EXPECT_FALSE(GamePlayPosManager::instance()->canUseEscapeBack);
    ASSERT_TRUE(VideoRoundPlay::StepUntilPlaying(h.rt()));
    h.Step(5);
    EXPECT_TRUE(UIManager::instance()->IsOpen(&UIType::VdioBingoMainGame));
    EXPECT_EQ(round, VdioBingoGameUICtrl::instance());
    EXPECT_GE(round->_showedNumbers.size(), 2u);
    // The back key still leaves the new round.
    h.PressBack();
    h.Step(1.5);  // the key's 0.2 s wait for a second press, then the second's fade
    EXPECT_FALSE(UIManager::instance()->IsOpen(&UIType::VdioBingoMainGame));
    EXPECT_TRUE(h.Find(kBet));
}
}  // namespace
