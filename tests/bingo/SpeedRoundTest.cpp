#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/SpeedRoundPlay.h"
#include "bingo/BingoGameUiCtrl.h"
#include "bingo/BingoGirdNode.h"
#include "bingo/BingoPatterns.h"
#include "bingo/BingoRoundLinks.h"
#include "bingo/BingoRoundRules.h"
#include "bingo/BingoToolUiCtrl.h"
#include "bingo/PlayerDataMannager.h"
#include "bingo/RaltoGamePanelCtrl.h"
#include "bingo/RaltoReadingUICtrl.h"
#include "bingo/SwinpCard.h"
#include "core/GamePlayPosManager.h"
#include "core/MessageBoxCtrl.h"
#include "core/SoundManager.h"
#include "core/UIManager.h"
#include "core/UIType.h"
#include "engine/Input.h"
#include "engine/Json.h"
#include "engine/Prefs.h"
#include "engine/Node.h"
#include "engine/NullAudioBackend.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "profile/PlayerGlobalData.h"
#include "tests/support/CanvasBox.h"
#include "tests/support/Harness.h"
#include "tests/support/SandboxStore.h"

namespace {
using D = PlayerDataMannager;
using G = PlayerGlobalData;

// A speed-bingo round on its real screen, with the game clock stepped by the harness and the sounds the
// round asks for recorded by name.
struct SpeedRound : ::testing::Test {
    std::vector<std::string> sounds;  // outlives the harness: the round's last sounds play as it goes
    test::Harness h;

    void SetUp() override {
        BingoRoundLinks::playSound() = [this](std::string s) { sounds.push_back(std::move(s)); };
        // Not the player's first round: no rules box before the countdown.
        G::SetplayerPlayerCurrentlevelTimes(5);
        // No bonus-pool diamond at the start (the tutorial's step 3 not done): its tip would pause the
        // round whenever a test daubs it. The rules test below plays with it.
        BingoRoundLinks::S().touristGuideState = [](int) { return 0; };
    }
    // Opens the round and steps to its first ball.
    BingoGameUiCtrl& Play(int cards) {
        SpeedRoundPlay::Open(cards);
        EXPECT_TRUE(SpeedRoundPlay::StepUntilPlaying(h.rt()));
        BingoGameUiCtrl* r = BingoGameUiCtrl::instance();
        EXPECT_NE(r, nullptr);
        return *r;
    }
    BingoGameUiCtrl& round() { return *BingoGameUiCtrl::instance(); }
    BingoToolUiCtrl& hud() { return *BingoToolUiCtrl::instance(); }
    RaltoReadingUICtrl& reading() { return *RaltoReadingUICtrl::instance(); }
    RaltoGamePanelCtrl& card(int i) { return *round().m_Panels[static_cast<std::size_t>(i)]; }

    // Power-ups in stock: exactly `count` of `type` and nothing else.
    static void OnlyPowerUp(ItemType type, int count) {
        for (auto& [key, n] : D::allToolsData())
            if (n > 0) n = 0;
        if (type != ItemType::None) D::ChangeToolsCount(type, count, true);
        D::SaveToolsData();
    }
    bool Sounded(const std::string& name) const { return std::count(sounds.begin(), sounds.end(), name) > 0; }
    int CountSound(const std::string& name) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
    }
    // Taps the cell through the pointer, as a player does.
    void TapCell(BingoGirdNode* cell) {
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(cell->girdItem.Get(), nullptr);
        h.TapScreen(eng::WorldToScreen(h.rt().input, cell->girdItem->GetWorldPosition()));
    }
    // A cell of card i holding `number`, undaubed, or null.
    BingoGirdNode* CellWith(int i, int number) {
        auto cells = card(i).GetNodesByNumber(number, false);
        return cells.empty() ? nullptr : cells.front();
    }
    // Makes `number` the ball to daub (as if it had just been called).
    void CallBall(int number) {
        auto& pool = round().m_CanUseNumber;
        pool.erase(std::remove(pool.begin(), pool.end(), number), pool.end());
        round().currentNumber = number;
    }
    // A number held undaubed by no card.
    int NumberOnNoCard() {
        for (int n = 1; n <= 75; ++n) {
            bool on = false;
            for (auto* p : round().m_Panels) on = on || !p->GetNodesByNumber(n, false).empty();
            if (!on) return n;
        }
        return -1;
    }
    bool Shown(eng::Node* n) const { return n && n->activeInHierarchy(); }
    bool Shown(const std::string& readingPath) { return Shown(reading().Find(readingPath)); }
    // Runs the clock out (with up to `extra` seconds after it).
    void RunClockOut() {
        round().m_GameUseTime = round().m_GameCanUseTime - 0.05f;
        h.Step(0.2);
    }
    int DaubedCells(int i) {
        int n = 0;
        for (auto& c : card(i).gird()->allNewGirdNodes()) n += c.itemState == ItemState::Selected ? 1 : 0;
        return n;
    }
};
}  // namespace

// ---------------------------------------------------------------- whole rounds

TEST_F(SpeedRound, OneCardRoundPlaysFromTheCountdownToTheSummary) {
    OnlyPowerUp(ItemType::None, 0);  // every cell daubed here is one the player tapped
    SpeedRoundPlay::Open(1);
    h.Frames(2);
    BingoGameUiCtrl& r = round();
    EXPECT_EQ(r.m_PanelMaxPage, 1);
    EXPECT_FALSE(r.m_ChangeCardBtn->activeSelf());
    ASSERT_TRUE(r.swinpCard);
    EXPECT_TRUE(r.swinpCard->lockSwinp);
    EXPECT_FLOAT_EQ(r.m_GameCanUseTime, 60);
    EXPECT_EQ(hud().m_TimeText->text, "01:00");
    // The countdown runs before the first ball, with the back key off until it ends.
    EXPECT_FALSE(GamePlayPosManager::instance()->canUseEscapeBack);
    h.Step(3.0);
    EXPECT_EQ(D::gameState(), GameState::Init);
    EXPECT_TRUE(Sounded("321go"));
    EXPECT_TRUE(Shown("All/Read123"));
    ASSERT_TRUE(SpeedRoundPlay::StepUntilPlaying(h.rt()));
    EXPECT_FALSE(Shown("All"));
    EXPECT_TRUE(GamePlayPosManager::instance()->canUseEscapeBack);
    // The centre was daubed free and credited like a plain cell.
    EXPECT_EQ(card(0).gird()->GetNode(2, 2)->itemState, ItemState::Selected);
    EXPECT_GE(G::getXpForNowBureau(), 1);

    const int xpBefore = G::getXpForNowBureau();
    const int daubs = SpeedRoundPlay::PlayFor(h.rt(), 20);
    EXPECT_GT(daubs, 3);
    EXPECT_GE(G::getXpForNowBureau(), xpBefore + daubs);
    EXPECT_EQ(static_cast<int>(card(0).panelDontUseNumbers().size()), 24 - daubs);

    // The clock runs out: the tip, then the rocket offer and the buy-time panel 3 s later.
    h.Step(r.RemainingTime() + 0.2);
    EXPECT_EQ(D::gameState(), GameState::GameOver);
    EXPECT_EQ(hud().m_TimeText->text, "00:00");
    EXPECT_TRUE(Sounded("round_over"));
    EXPECT_TRUE(Shown("GameOverTip"));
    EXPECT_FALSE(Shown("BuyTime"));
    h.Step(3.0);
    EXPECT_FALSE(Shown("GameOverTip"));
    EXPECT_TRUE(Shown("HuoJianEffect/HuoJian"));
    EXPECT_TRUE(Shown("BuyTime"));
    EXPECT_EQ(D::getAllBingoCount(), BingoPatterns::CountLines(BingoPatterns::DaubMask(card(0).gird()->allNewGirdNodes())) +
                                         card(0).useBingoToolsCount());

    // No more time: to the summary over the lobby, and the round screen goes.
    ASSERT_TRUE(h.Tap("Canvas/UIRoot/BingoGame/Reading/BuyTime/content/CloseBtn"));
    EXPECT_TRUE(h.Logged("ColoseGameUI"));
    EXPECT_TRUE(UIManager::instance()->IsOpen(&UIType::Dating2UI));
    h.Step(1.1);
    EXPECT_FALSE(UIManager::instance()->IsOpen(&UIType::RaltoMainGame));
    EXPECT_EQ(BingoGameUiCtrl::instance(), nullptr);
    EXPECT_EQ(BingoRoundLinks::hud(), nullptr);
    EXPECT_EQ(BingoRoundLinks::round(), nullptr);
    EXPECT_EQ(BingoRoundLinks::readingTip(), nullptr);
}

TEST_F(SpeedRound, FourCardsShowTwoPagesAndPlayNinetySeconds) {
    SpeedRoundPlay::Open(4);
    h.Frames(2);
    BingoGameUiCtrl& r = round();
    EXPECT_EQ(r.m_Panels.size(), 4u);
    EXPECT_EQ(r.m_PanelMaxPage, 2);
    EXPECT_TRUE(r.m_ChangeCardBtn->activeSelf());
    EXPECT_FALSE(r.swinpCard->lockSwinp);
    EXPECT_FLOAT_EQ(r.m_GameCanUseTime, 90);
    // Start items: cards 3 and 4 show their centre at once, cards 1 and 2 let the mark fly in.
    h.Step(1.35);
    EXPECT_TRUE(card(2).gird()->GetNode(2, 2)->markShown());
    EXPECT_TRUE(card(3).gird()->GetNode(2, 2)->markShown());
    EXPECT_TRUE(Shown(card(0).gird()->GetNode(2, 2)->seleced.Get()));
    EXPECT_TRUE(card(0).gird()->GetNode(2, 2)->labelShown());  // the label goes when the mark lands
    for (int i = 0; i < 4; ++i) {
        EXPECT_GE(card(i).GetNodesByType(ItemType::Coin).size(), 1u);
        EXPECT_GE(card(i).GetNodesByType(ItemType::Xp).size(), 1u);
    }
    ASSERT_TRUE(SpeedRoundPlay::StepUntilPlaying(h.rt()));

    // The page button alternates between the two pages.
    eng::Node* container = r.m_PanelContainer.Get();
    const float y0 = container->rect.anchoredPosition.y;
    ASSERT_TRUE(h.Tap("Canvas/UIRoot/BingoGame/GameContent/ChangeCard"));
    h.Step(0.5);
    EXPECT_EQ(r.m_PanelCurrentPage, 2);
    EXPECT_EQ(r.m_PageNumber->text, "2/2");
    EXPECT_NEAR(container->rect.anchoredPosition.y, y0 + 620, 1e-3);
    EXPECT_TRUE(card(2).IsShown());
    EXPECT_FALSE(card(0).IsShown());

    // A card of the second page takes a real tap once it is on show.
    int number = -1;
    for (int n : card(2).panelDontUseNumbers())
        if (card(0).GetNodesByNumber(n, false).empty() && card(1).GetNodesByNumber(n, false).empty() &&
            card(3).GetNodesByNumber(n, false).empty()) {
            number = n;
            break;
        }
    ASSERT_GT(number, 0);
    CallBall(number);
    BingoGirdNode* cell = CellWith(2, number);
    TapCell(cell);
    EXPECT_EQ(cell->itemState, ItemState::Selected);
    EXPECT_NE(r.currentNumber, number);  // the only card with it: the next ball at once

    ASSERT_TRUE(h.Tap("Canvas/UIRoot/BingoGame/GameContent/ChangeCard"));
    h.Step(0.5);
    EXPECT_EQ(r.m_PanelCurrentPage, 1);
    EXPECT_NEAR(container->rect.anchoredPosition.y, y0, 1e-3);
    // A swipe up turns the page as the button does; one down turns it back.
    h.rt().input.Queue(eng::Input::EventType::PointerDown, {900, 600});
    h.Frames(1);
    h.rt().input.Queue(eng::Input::EventType::PointerUp, {900, 400});
    h.Step(0.5);
    EXPECT_EQ(r.m_PanelCurrentPage, 2);

    SpeedRoundPlay::PlayFor(h.rt(), 30);
    EXPECT_EQ(D::gameState(), GameState::PlayIng);
    h.Step(r.RemainingTime() + 0.2);
    EXPECT_EQ(D::gameState(), GameState::GameOver);
}

// ---------------------------------------------------------------- the daub judge and the next-ball button

TEST_F(SpeedRound, DaubJudgeCreditsRightDaubsAndCostsTimeOnlyWhileTheBallIsOnACard) {
    Play(2);
    BingoGameUiCtrl& r = round();
    // A number both cards hold: the first daub keeps the ball, the last one calls the next.
    int both = -1;
    for (int n : card(0).panelDontUseNumbers())
        if (CellWith(1, n)) both = n;
    if (both > 0) {
        CallBall(both);
        card(0).OnClickGrid(&card(0), CellWith(0, both)->hori, CellWith(0, both)->vert);
        EXPECT_EQ(r.currentNumber, both);
        BingoGirdNode* second = CellWith(1, both);
        card(1).OnClickGrid(&card(1), second->hori, second->vert);
        EXPECT_NE(r.currentNumber, both);
    }

    struct Case {
        const char* what;
        bool ballOnACard;
        float cost;
        const char* sound;
    };
    for (const Case& c : {Case{"ball still on a card", true, 3, "bad_daub"}, Case{"ball on no card", false, 0, "daub_wrong"}}) {
        SCOPED_TRACE(c.what);
        const int ball = c.ballOnACard ? card(0).panelDontUseNumbers().front() : NumberOnNoCard();
        CallBall(ball);
        // A wrong cell: an undaubed one with another number.
        BingoGirdNode* wrong = nullptr;
        for (auto* cell : card(1).GetAllUnSelectGridNodes())
            if (cell->number != ball) wrong = cell;
        ASSERT_NE(wrong, nullptr);
        const float used = r.m_GameUseTime;
        sounds.clear();
        card(1).OnClickGrid(&card(1), wrong->hori, wrong->vert);
        EXPECT_EQ(wrong->itemState, ItemState::UnSelected);
        EXPECT_NEAR(r.m_GameUseTime - used, c.cost, 1e-4);
        EXPECT_TRUE(Sounded(c.sound));
        EXPECT_EQ(r.currentNumber, ball);
    }

    // A right daub books its cell's credit and charges nothing without a power-up.
    const int ball = card(0).panelDontUseNumbers().back();
    CallBall(ball);
    BingoGirdNode* cell = CellWith(0, ball);
    const int xp = G::getXpForNowBureau(), coins = G::getCoinForNowBureau();
    const ItemType item = cell->itemType;
    TapCell(cell);
    EXPECT_EQ(cell->itemState, ItemState::Selected);
    EXPECT_EQ(G::getXpForNowBureau() - xp, item == ItemType::Xp ? 20 : 1);
    EXPECT_EQ(G::getCoinForNowBureau() - coins, item == ItemType::Coin ? 100 : 0);
}

TEST_F(SpeedRound, NextBallButtonCostsTimeWhileTheBallIsOnACardAndCallsTheNextOtherwise) {
    Play(1);
    BingoGameUiCtrl& r = round();
    const int onCard = card(0).panelDontUseNumbers().front();
    CallBall(onCard);
    const float used = r.m_GameUseTime;
    ASSERT_TRUE(h.Tap("Canvas/UIRoot/BingoGame/GameContent/NextBall"));
    EXPECT_EQ(r.currentNumber, onCard);
    EXPECT_NEAR(r.m_GameUseTime - used, 3 + 2 * test::Harness::kFrame, 0.01);
    EXPECT_TRUE(Sounded("bad_daub"));

    CallBall(NumberOnNoCard());
    const int before = r.currentNumber;
    const float used2 = r.m_GameUseTime;
    sounds.clear();
    ASSERT_TRUE(h.Tap("Canvas/UIRoot/BingoGame/GameContent/NextBall"));
    EXPECT_NE(r.currentNumber, before);
    EXPECT_FALSE(Sounded("bad_daub"));
    EXPECT_NEAR(r.m_GameUseTime - used2, 2 * test::Harness::kFrame, 0.01);
    // The HUD shows the new ball in its column's colour.
    h.Step(0.4);
    ASSERT_NE(hud().m_CurrentBall.Get(), nullptr);
    EXPECT_EQ(hud().m_CurrentBall->Find("Number")->GetComponent<eng::Text>()->text, std::to_string(r.currentNumber));
}

TEST_F(SpeedRound, BallPoolRefillsAfterSeventyFiveBalls) {
    Play(1);
    BingoGameUiCtrl& r = round();
    r.m_CanUseNumber.clear();
    std::set<int> drawn;
    for (int i = 0; i < 75; ++i) drawn.insert(r.GetNextNumber());
    EXPECT_EQ(drawn.size(), 75u);
    EXPECT_EQ(*drawn.begin(), 1);
    EXPECT_EQ(*drawn.rbegin(), 75);
    EXPECT_TRUE(r.m_CanUseNumber.empty());
    const int again = r.GetNextNumber();
    EXPECT_GE(again, 1);
    EXPECT_LE(again, 75);
    EXPECT_EQ(r.m_CanUseNumber.size(), 74u);
    // Every number blocked by a flying icon: no ball at all, and the round keeps going.
    r.cantUseNumbers.clear();
    for (int n : r.m_CanUseNumber) r.cantUseNumbers.push_back(n);
    EXPECT_EQ(r.GetNextNumber(), -1);
}

// ---------------------------------------------------------------- power-ups

TEST_F(SpeedRound, PowerMeterChargesFiresCoolsDownAndPicksTheNext) {
    OnlyPowerUp(ItemType::Coin, 5);
    Play(1);
    BingoGameUiCtrl& r = round();
    BingoToolUiCtrl& t = hud();
    EXPECT_EQ(r.m_CurrentUseToolsType, ItemType::Coin);
    EXPECT_EQ(r.m_NowClickTimes, 0);
    EXPECT_EQ(t.shownTip(), PowerTipType::None);
    const std::size_t coinCells = card(0).GetNodesByType(ItemType::Coin).size();
    auto rightDaub = [&] {
        const int ball = card(0).panelDontUseNumbers().front();
        CallBall(ball);
        card(0).m_PanelCanOpretion = true;
        card(0).OnClickGrid(&card(0), CellWith(0, ball)->hori, CellWith(0, ball)->vert);
        h.Step(0.15);
    };
    rightDaub();
    EXPECT_EQ(t.shownTip(), PowerTipType::Charging);
    h.Step(1.0);
    EXPECT_NEAR(t.m_ChargingSlider->value(), 1.0f / 3, 0.01);
    rightDaub();
    EXPECT_FALSE(Sounded("powerup_use"));  // two daubs charge, they do not fire
    EXPECT_EQ(D::GetToolsCount(ItemType::Coin), 5);
    rightDaub();
    // The third daub fires: a coin item lands on a free cell and one is taken from stock.
    EXPECT_TRUE(Sounded("powerup_use"));
    EXPECT_EQ(D::GetToolsCount(ItemType::Coin), 4);
    // Saved at once: leaving the game now does not give the spent power-up back.
    EXPECT_EQ(eng::ParseJson(h.rt().prefs().GetString("PlayerGameToolsData")).value()["AddCoin"], 4);
    h.Step(1.0);
    EXPECT_EQ(card(0).GetNodesByType(ItemType::Coin).size(), coinCells + 1);
    EXPECT_EQ(t.shownTip(), PowerTipType::PowerUp);
    h.Step(1.0);
    EXPECT_EQ(t.shownTip(), PowerTipType::CoolDown);
    EXPECT_TRUE(Sounded("cooldown"));
    // The fourth daub chooses the next power-up; charging starts over.
    rightDaub();
    EXPECT_EQ(r.m_NowClickTimes, 0);
    EXPECT_EQ(r.m_CurrentUseToolsType, ItemType::Coin);
}

TEST_F(SpeedRound, WithNoPowerUpInStockTheMeterStaysEmptyAllRound) {
    OnlyPowerUp(ItemType::None, 0);
    Play(1);
    EXPECT_EQ(round().m_NowClickTimes, -1);
    EXPECT_EQ(hud().shownTip(), PowerTipType::NoPower);
    EXPECT_FALSE(hud().backgroundImage->activeSelf());
    SpeedRoundPlay::PlayFor(h.rt(), 10);
    EXPECT_EQ(round().m_NowClickTimes, -1);
    EXPECT_FALSE(Sounded("powerup_charge"));
}

TEST_F(SpeedRound, EveryPowerUpPlacesItsItemOrDaubsByItself) {
    struct Case {
        ItemType type;
        int autoDaubs;  // 0: an item lands on a cell
    };
    const Case cases[] = {{ItemType::Coin, 0},        {ItemType::Xp, 0},          {ItemType::Bingo, 0},
                          {ItemType::Box, 0},         {ItemType::ZhuanShi, 0},    {ItemType::AddTime, 0},
                          {ItemType::AddBall_1, 0},   {ItemType::AutoSelect1, 1}, {ItemType::AutoSelect2, 2},
                          {ItemType::AutoSelect3, 3}, {ItemType::AutoSelect4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        OnlyPowerUp(c.type, 1);
        Play(1);
        BingoGameUiCtrl& r = round();
        ASSERT_EQ(r.m_CurrentUseToolsType, c.type);
        const std::size_t items = card(0).GetNodesByType(c.type).size();
        const int daubed = DaubedCells(0);
        r.GameUseTool();
        // A flying icon's number cannot be called meanwhile.
        if (c.autoDaubs == 0) {
            EXPECT_EQ(r.cantUseNumbers.size(), 1u);
        }
        h.Step(2.5);
        EXPECT_TRUE(r.cantUseNumbers.empty());
        EXPECT_EQ(D::GetToolsCount(c.type), 0);
        if (c.autoDaubs == 0) {
            EXPECT_EQ(card(0).GetNodesByType(c.type).size(), items + 1);
        } else {
            EXPECT_EQ(DaubedCells(0), daubed + c.autoDaubs);
            EXPECT_EQ(static_cast<int>(card(0).panelDontUseNumbers().size()), 25 - DaubedCells(0));
        }
        r.CloseUI();
        h.Frames(2);
    }
}

// ---------------------------------------------------------------- the clock and buying time

TEST_F(SpeedRound, BuyingTimeAtTheTimeOutResumesPlayAndTheNextTimeOutGoesToTheSummary) {
    Play(1);
    BingoGameUiCtrl& r = round();
    G::SetPlayerCoinCount(999);
    RunClockOut();
    h.Step(3.1);
    ASSERT_TRUE(Shown("BuyTime"));
    EXPECT_EQ(reading().m_BuyTimeCoinText->text, "999");
    // Short of coins: the coin shop is asked for and the offer stays.
    ASSERT_TRUE(h.Tap("Canvas/UIRoot/BingoGame/Reading/BuyTime/content/Buy10Btn"));
    EXPECT_TRUE(Shown("BuyTime"));
    EXPECT_EQ(G::PlayerCoinCount(), 999);
    EXPECT_EQ(reading().m_BuyTimeCount, 0);

    G::SetPlayerCoinCount(1000);
    ASSERT_TRUE(h.Tap("Canvas/UIRoot/BingoGame/Reading/BuyTime/content/Buy10Btn"));
    EXPECT_EQ(G::PlayerCoinCount(), 0);
    EXPECT_FALSE(Shown("BuyTime"));
    EXPECT_TRUE(Sounded("add_time"));
    EXPECT_TRUE(Shown("All/ReadGo"));
    EXPECT_EQ(D::gameState(), GameState::GameOver);
    h.Step(1.1);
    EXPECT_EQ(D::gameState(), GameState::PlayIng);
    // Ten seconds bought give eleven on the clock (less the frame that ran it out).
    EXPECT_GT(r.RemainingTime(), 10.5f);
    EXPECT_LE(r.RemainingTime(), 11.0f);
    EXPECT_FALSE(Shown("HuoJianEffect/HuoJian"));

    // The next time-out offers nothing more: the summary 3 s after the tip.
    h.Step(r.RemainingTime() + 0.1);
    EXPECT_EQ(D::gameState(), GameState::GameOver);
    EXPECT_TRUE(Shown("GameOverTip"));
    h.Step(2.8);
    EXPECT_FALSE(h.Logged("ColoseGameUI"));
    h.Step(0.3);
    EXPECT_TRUE(h.Logged("ColoseGameUI"));
    EXPECT_FALSE(Shown("BuyTime"));
}

TEST_F(SpeedRound, TimeWarningsPlayInTheLastSecondsAndStopWhenTimeIsAdded) {
    Play(1);
    BingoGameUiCtrl& r = round();
    r.m_GameUseTime = r.m_GameCanUseTime - 14.9f;
    h.Frames(1);
    EXPECT_EQ(CountSound("last15"), 1);
    auto looping = [](const char* name) {
        return SoundManager::instance()->IsLooping(std::string(SoundManager::kBingoFolder) + name);
    };
    r.m_GameUseTime = r.m_GameCanUseTime - 9.9f;
    h.Frames(1);
    EXPECT_TRUE(looping("last10_1"));
    r.AddTime(10, false);  // an add-time cell
    h.Frames(1);
    EXPECT_FALSE(looping("last10_1"));
    EXPECT_TRUE(r.m_IsPlay10LastSound);
    r.m_GameUseTime = r.m_GameCanUseTime - 4.9f;
    h.Frames(1);
    EXPECT_FALSE(looping("last10_1"));
    EXPECT_TRUE(looping("last10_2"));
    // The round's screen stops its loops when it goes.
    r.CloseUI();
    h.Frames(2);
    EXPECT_FALSE(looping("last10_2"));
    EXPECT_EQ(CountSound("last15"), 1);  // never re-armed
}

// ---------------------------------------------------------------- the rocket

TEST_F(SpeedRound, RocketAtTheTimeOutCompletesALineOnEveryCardThenGoesToTheSummary) {
    Play(2);
    RunClockOut();
    h.Step(3.1);
    ASSERT_TRUE(Shown("HuoJianEffect/HuoJian"));
    ASSERT_TRUE(h.Tap("Canvas/UIRoot/BingoGame/Reading/HuoJianEffect/HuoJian"));
    EXPECT_TRUE(Shown("BuyHuoJian"));
    EXPECT_TRUE(BingoGameUiCtrl::inBuyTocketOrBall());
    // No store on this machine: buying changes nothing and the panel stays.
    ASSERT_TRUE(h.Tap("Canvas/UIRoot/BingoGame/Reading/BuyHuoJian/content/Buy"));
    EXPECT_TRUE(Shown("BuyHuoJian"));
    const int before0 = card(0).bingoCount(), before1 = card(1).bingoCount();
    reading().BuyHuoJianSucess();
    EXPECT_TRUE(Sounded("rocket"));
    EXPECT_FALSE(Shown("BuyHuoJian"));
    h.Step(3.2);
    EXPECT_GT(card(0).bingoCount(), before0);
    EXPECT_GT(card(1).bingoCount(), before1);
    EXPECT_FALSE(h.Logged("ColoseGameUI"));
    h.Step(2.0);
    EXPECT_TRUE(h.Logged("ColoseGameUI"));
    EXPECT_FALSE(BingoGameUiCtrl::inBuyTocketOrBall());
    EXPECT_GE(D::getAllBingoCount(), 2);
}

// One press, one click: the app clicks for every button pressed, so nothing in the round adds its own,
// a rocket bought through the store included. A swipe is no button press and clicks once by itself.
TEST_F(SpeedRound, EachPressAndSwipeClicksOnce) {
    test::InstallSandboxStore(h.rt());
    // The round's own sounds go to the sound manager too, beside the app's press click.
    BingoRoundLinks::playSound() = [](std::string name) { SoundManager::instance()->PlayBingoSound(name); };
    auto* audio = dynamic_cast<eng::NullAudioBackend*>(h.rt().Service<eng::AudioBackend>());
    ASSERT_NE(audio, nullptr);
    auto clicks = [&] { return static_cast<int>(audio->OneShotCount("Sound/Ralto/bingoSound/click")); };
    Play(4);

    int before = clicks();
    ASSERT_TRUE(h.Tap("Canvas/UIRoot/BingoGame/GameContent/ChangeCard"));
    h.Step(0.5);
    EXPECT_EQ(clicks() - before, 1) << "page button";
    before = clicks();
    h.rt().input.Queue(eng::Input::EventType::PointerDown, {900, 400});
    h.Frames(1);
    h.rt().input.Queue(eng::Input::EventType::PointerUp, {900, 600});
    h.Step(0.5);
    EXPECT_EQ(clicks() - before, 1) << "swipe";
    before = clicks();
    ASSERT_TRUE(h.Tap("Canvas/UIRoot/BingoGame/GameContent/NextBall"));
    h.Frames(1);
    EXPECT_EQ(clicks() - before, 1) << "next ball";

    RunClockOut();
    h.Step(3.1);
    ASSERT_TRUE(Shown("HuoJianEffect/HuoJian"));
    before = clicks();
    ASSERT_TRUE(h.Tap("Canvas/UIRoot/BingoGame/Reading/HuoJianEffect/HuoJian"));
    h.Frames(1);
    EXPECT_EQ(clicks() - before, 1) << "rocket offer";
    before = clicks();
    ASSERT_TRUE(h.Tap("Canvas/UIRoot/BingoGame/Reading/BuyHuoJian/content/Buy"));
    for (int i = 0; i < 60 && !reading().isBuyRocketSucess; ++i) h.Frames(1);
    ASSERT_TRUE(reading().isBuyRocketSucess);
    EXPECT_EQ(clicks() - before, 1) << "buy, approved by the store";
}

// A daubed item leaves its cell as a whole picture: its mark goes with it and every part brightens and
// fades together (the mark used to be wiped and only the base shape faded).
TEST_F(SpeedRound, ADaubedItemFliesOffWholeWithItsMark) {
    Play(1);
    RaltoGamePanelCtrl& p = card(0);
    BingoGirdNode* cell = p.gird()->GetNode(1, 1);
    ASSERT_NE(cell, nullptr);
    cell->SetNodeItemType(ItemType::Coin, true);
    CallBall(cell->number);
    p.OnClickGrid(&p, 1, 1);
    h.Step(BingoGirdNode::kAnimationDelay + 0.6);  // off the cell, grown and lit
    eng::Node* flying = hud().m_TempObjParent.Get() ? hud().m_TempObjParent->Find("Coin") : nullptr;
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->Find("Label")->GetComponent<eng::Text>()->text, "$");
    eng::Ref<eng::CanvasGroup> group(flying->GetComponent<eng::CanvasGroup>());
    ASSERT_NE(group.Get(), nullptr);
    EXPECT_EQ(group->tint.a, 1.f) << "lit up as it leaves";
    h.Step(0.6);  // fading out, the mark with it
    ASSERT_NE(group.Get(), nullptr);
    EXPECT_LT(group->tint.a, 0.9f);
}

// Only a daub that raises the card's count is a bingo: a later daub that completes nothing new plays no
// bingo sound again.
// With five or more cells open the auto-daub leaves alone a cell that would complete a line by itself.
TEST_F(SpeedRound, AutoDaubPassesOverACellThatWouldCompleteALine) {
    Play(1);
    RaltoGamePanelCtrl& panel = card(0);
    RaltoGird& grid = *panel.gird();
    for (int v = 1; v <= 4; ++v) grid.GetNode(0, v)->SetNodeSelectd(true, false, false);
    BingoGirdNode* key = grid.GetNode(0, 0);  // the last open cell of column 0, and the only such cell
    ASSERT_TRUE(panel.CheckNodeIsBingoKey(key));
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<BingoGirdNode*> open;
        for (auto& cell : grid.allNewGirdNodes())
            if (cell.itemState == ItemState::UnSelected) open.push_back(&cell);
        ASSERT_EQ(open.size(), 20u);
        panel.AutoDeleaySelect(0, nullptr, false);
        h.Frames(2);
        BingoGirdNode* daubed = nullptr;
        for (BingoGirdNode* cell : open)
            if (cell->itemState == ItemState::Selected) daubed = cell;
        ASSERT_NE(daubed, nullptr);
        EXPECT_NE(daubed, key);
        daubed->itemState = ItemState::UnSelected;  // open again for the next try
    }
}

TEST_F(SpeedRound, ADaubThatCompletesNoNewLineIsNoBingo) {
    Play(1);
    RaltoGamePanelCtrl& p = card(0);
    for (int v = 0; v < 4; ++v) p.gird()->GetNode(0, v)->SetNodeSelectd(true, true, false);
    CallBall(p.gird()->GetNode(0, 4)->number);
    p.OnClickGrid(&p, 0, 4);
    ASSERT_EQ(p.bingoCount(), 1);
    EXPECT_TRUE(Sounded("bingo1"));
    sounds.clear();
    BingoGirdNode* other = p.gird()->GetNode(3, 1);
    CallBall(other->number);
    p.m_PanelCanOpretion = true;
    p.OnClickGrid(&p, 3, 1);
    EXPECT_EQ(other->itemState, ItemState::Selected);
    EXPECT_EQ(p.bingoCount(), 1);
    EXPECT_FALSE(Sounded("bingo1"));
}

TEST_F(SpeedRound, RocketOnALineMissingOneCellCompletesThatLine) {
    Play(1);
    RaltoGamePanelCtrl& p = card(0);
    // Daub the first column but its top cell; the rocket takes the cheapest incomplete line.
    for (int v = 0; v < 4; ++v) p.gird()->GetNode(0, v)->SetNodeSelectd(true, true, false);
    p.UseHuoJian(false);
    for (int v = 0; v < 5; ++v) EXPECT_EQ(p.gird()->GetNode(0, v)->itemState, ItemState::Selected);
    EXPECT_EQ(p.bingoCount(), 1);
}

TEST_F(SpeedRound, RocketCountsAFreeBingoItemOnItsLineOnlyIfTheRocketDaubsIt) {
    Play(1);
    RaltoGamePanelCtrl& p = card(0);
    // Column 0 misses one cell; its second cell carried a free bingo that was daubed and counted.
    BingoGirdNode* freeBingo = p.gird()->GetNode(0, 1);
    freeBingo->SetNodeItemType(ItemType::Bingo, false);
    CallBall(freeBingo->number);
    p.OnClickGrid(&p, 0, 1);
    ASSERT_EQ(p.useBingoToolsCount(), 1);
    for (int v : {0, 2, 3}) p.gird()->GetNode(0, v)->SetNodeSelectd(true, true, false);
    p.UseHuoJian(false);
    EXPECT_EQ(p.useBingoToolsCount(), 1);
    EXPECT_EQ(p.bingoCount(), 2);  // the column and the one free bingo, not a second one
}

TEST_F(SpeedRound, RocketBoughtInTheLastSecondsHoldsTheClockUntilItsLineIsCounted) {
    Play(1);
    BingoGameUiCtrl& r = round();
    r.m_GameUseTime = r.m_GameCanUseTime - 1.0f;
    reading().OnClickShowBuyHuoJian();
    reading().BuyHuoJianSucess();
    h.Step(3.0);
    // The clock did not run out under the rocket: no game-over sequence of its own.
    EXPECT_TRUE(BingoGameUiCtrl::inBuyTocketOrBall());
    EXPECT_FALSE(Shown("GameOverTip"));
    EXPECT_FALSE(Sounded("round_over"));
    h.Step(2.1);
    EXPECT_FALSE(BingoGameUiCtrl::inBuyTocketOrBall());
    EXPECT_TRUE(h.Logged("ColoseGameUI"));
    EXPECT_GE(D::getAllBingoCount(), 1);
}

// ---------------------------------------------------------------- the thirteenth line and ending once

TEST_F(SpeedRound, ThirteenthLineEndsTheRoundAtOnceWithTheJackpotFlag) {
    Play(1);
    RaltoGamePanelCtrl& p = card(0);
    int guard = 0;
    while (D::gameState() != GameState::GameOver && guard++ < 100) {
        if (D::gameState() == GameState::Stop) {
            reading().OnClickStartNow();
            h.Step(0.4);
            continue;
        }
        if (!p.m_PanelCanOpretion) {
            h.Step(2.1);  // the bingo effect's pause
            continue;
        }
        auto open = p.GetAllUnSelectGridNodes();
        ASSERT_FALSE(open.empty());
        CallBall(open.front()->number);
        p.OnClickGrid(&p, open.front()->hori, open.front()->vert);
    }
    EXPECT_EQ(D::gameState(), GameState::GameOver);
    EXPECT_TRUE(D::UserIsGetBigJiangDiao());
    EXPECT_EQ(D::getAllBingoCount(), 13);
    EXPECT_EQ(p.shownBadge(), 4);
    EXPECT_EQ(CountSound("round_over"), 1);
    h.Step(3.1);
    EXPECT_TRUE(Shown("GameOverTip"));
    EXPECT_FALSE(Shown("HuoJianEffect/HuoJian"));
    h.Step(3.0);
    EXPECT_TRUE(h.Logged("ColoseGameUI"));
}

TEST_F(SpeedRound, RoundEndsOnceWhenAFullCardFollowsTheTimeOut) {
    Play(1);
    RunClockOut();
    ASSERT_EQ(CountSound("round_over"), 1);
    round().DoGameOver(true);
    round().DoGameOver(false);
    EXPECT_EQ(CountSound("round_over"), 1);
    // Two closes never make two summaries.
    round().ColoseGameUI(UIType::RaltoSumary);
    round().ColoseGameUI(UIType::RaltoSumary);
    int closes = 0;
    for (auto& l : h.rt().logLines) closes += l == "ColoseGameUI" ? 1 : 0;
    EXPECT_EQ(closes, 1);
}

TEST_F(SpeedRound, ClosingTheBonusPoolTipResumesOnlyAPausedRound) {
    Play(1);
    int closed = 0;
    reading().ShowBoundPoolTip(eng::Action<>([&] { ++closed; }));
    EXPECT_EQ(D::gameState(), GameState::Stop);
    EXPECT_TRUE(Sounded("bonus_get"));
    h.Step(0.3);  // the tip pops in
    ASSERT_TRUE(h.Tap("Canvas/UIRoot/BingoGame/Reading/BounsPoolTip/Content/StartNow"));
    h.Step(0.4);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(D::gameState(), GameState::PlayIng);

    // The round ends while the tip is open: closing it later must not revive the round.
    reading().ShowBoundPoolTip(eng::Action<>([&] { ++closed; }));
    D::gameState() = GameState::GameOver;
    reading().OnClickStartNow();
    h.Step(0.4);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(D::gameState(), GameState::GameOver);
    // And once it is over, a first diamond shows no tip at all.
    reading().ShowBoundPoolTip(eng::Action<>([&] { ++closed; }));
    EXPECT_FALSE(Shown("BounsPoolTip"));
}

// ---------------------------------------------------------------- leaving the round

TEST_F(SpeedRound, CountdownEndingTwiceLeavesOneBackListener) {
    Play(1);
    GamePlayPosManager* back = GamePlayPosManager::instance();
    const std::size_t listeners = back->onAnglePress.Count();
    round().OnReadingFish();
    round().OnReadingFish();
    EXPECT_EQ(back->onAnglePress.Count(), listeners);
    round().CloseUI();
    h.Frames(2);
    EXPECT_EQ(back->onAnglePress.Count(), listeners - 1);
}

TEST_F(SpeedRound, BackKeyLeavesOnlyAPlayedRoundAndOpensTheLobbyUnderTheBetScreen) {
    SpeedRoundPlay::Open(1);
    h.Step(2.0);
    // Before the countdown ends the back key does nothing.
    h.PressBack();
    h.Step(0.5);
    EXPECT_FALSE(UIManager::instance()->IsOpen(&UIType::Dating2UI));
    ASSERT_TRUE(SpeedRoundPlay::StepUntilPlaying(h.rt()));
    h.PressBack();
    h.Step(0.5);
    EXPECT_TRUE(UIManager::instance()->IsOpen(&UIType::Dating2UI));
    h.Step(0.9);
    EXPECT_FALSE(UIManager::instance()->IsOpen(&UIType::RaltoMainGame));
}

TEST_F(SpeedRound, BackHomeButtonOpensTheLobbyFirstAndClosesTheRound) {
    Play(2);
    ASSERT_TRUE(h.Tap("Canvas/UIRoot/BingoGame/Tools/BackHome"));
    EXPECT_TRUE(UIManager::instance()->IsOpen(&UIType::Dating2UI));
    h.Step(1.1);
    EXPECT_FALSE(UIManager::instance()->IsOpen(&UIType::RaltoMainGame));
    EXPECT_EQ(BingoGameUiCtrl::instance(), nullptr);
}

TEST_F(SpeedRound, AFirstDiamondDaubedJustBeforeLeavingOpensNoTipAndTheNextRoundPlays) {
    D::SetplayerGameDiamonCount(0);
    Play(1);
    BingoGirdNode* diamond = nullptr;
    for (int n = 1; n <= 75 && !diamond; ++n)
        if (BingoGirdNode* c = CellWith(0, n); c && !(c->hori == 2 && c->vert == 2)) diamond = c;
    ASSERT_NE(diamond, nullptr);
    diamond->SetNodeItemType(ItemType::Diamond, false);
    CallBall(diamond->number);
    TapCell(diamond);
    ASSERT_EQ(diamond->itemState, ItemState::Selected);
    EXPECT_EQ(D::playerGameDiamonCount(), 1);
    // Left before the diamond's flourish: the fading screen shows no tip and pauses nothing.
    ASSERT_TRUE(h.Tap("Canvas/UIRoot/BingoGame/Tools/BackHome"));
    h.Step(1.1);
    EXPECT_EQ(BingoGameUiCtrl::instance(), nullptr);
    EXPECT_FALSE(Sounded("bonus_get"));
    EXPECT_NE(D::gameState(), GameState::Stop);
    EXPECT_EQ(D::playerGameDiamonCount(), 1);
    Play(1);
    EXPECT_FALSE(Sounded("bonus_get"));
}

// ---------------------------------------------------------------- the HUD's own rules

// The pool's "+50" rises from its coin row; while it can still be read it stays clear of the diamond slots.
TEST_F(SpeedRound, BonusPoolsRisingCoinsStayClearOfItsSlots) {
    Play(1);
    D::SetPlayerGetFirstGetGameDiamonTime(std::to_string(h.wall().NowTicks()));
    eng::Node* pool = h.Find("Canvas/UIRoot/BingoGame/Tools/BunsPooL");
    eng::Node* list = h.Find("Canvas/UIRoot/BingoGame/Tools/BunsPooL/DiamondList");
    ASSERT_TRUE(pool && list);
    std::vector<test::CanvasBox> slots;
    for (std::size_t i = 0; i < list->childCount(); ++i) slots.push_back(test::CanvasBox::Of(*list->GetChild(i)));
    ASSERT_EQ(slots.size(), 5u);
    hud().ShowBunsAddCoinEffect(50);
    int seen = 0;
    for (int step = 0; step < 20; ++step) {
        h.Step(0.1);
        for (std::size_t i = 0; i < pool->childCount(); ++i) {
            eng::Node* copy = pool->GetChild(i);
            auto* text = copy->GetComponentInChildren<eng::Text>(true);
            if (copy->name != "AddCoinText" || !copy->activeSelf() || !text || text->color.a < 0.5f) continue;
            ++seen;
            for (const auto& slot : slots) EXPECT_FALSE(test::CanvasBox::Of(*copy).Overlaps(slot)) << "at step " << step;
        }
    }
    EXPECT_GE(seen, 10);
}

TEST_F(SpeedRound, HudWritesTheClockAndColoursBallsByColumn) {
    Play(1);
    for (auto [t, text] : std::vector<std::pair<int, const char*>>{{59, "00:59"}, {0, "00:00"}, {75, "01:15"}, {60, "01:00"}})
        EXPECT_EQ(BingoToolUiCtrl::TimeText(t), text) << t;
    for (auto [n, c] : std::vector<std::pair<int, BallColor>>{{15, BallColor::BallB}, {16, BallColor::BallI},
                                                              {45, BallColor::BallN}, {46, BallColor::BallG},
                                                              {60, BallColor::BallG}, {61, BallColor::Ball0}})
        EXPECT_EQ(BingoToolUiCtrl::ColorOfNumber(n), c) << n;
    // Two balls in quick succession: only the newest stays.
    hud().ShowCurrentNumber(5, true);
    hud().ShowCurrentNumber(70, true);
    h.Step(0.5);
    int balls = 0;
    for (auto& child : hud().m_BallShowPos->parent()->children()) balls += child->name == "CurrentBall" ? 1 : 0;
    EXPECT_EQ(balls, 1);
    EXPECT_EQ(hud().m_CurrentBall->Find("Number")->GetComponent<eng::Text>()->text, "70");
}

TEST_F(SpeedRound, BonusPoolWindowThatRanOutIsClosedWhenTheRoundOpens) {
    G::gameNowrRoomId() = 1;
    D::SetplayerGameDiamonCount(3);
    D::SetPlayerGetFirstGetGameDiamonTime(std::to_string(h.wall().NowTicks() - BingoRoundRules::kBonusPoolWindowTicks - 1));
    Play(1);
    EXPECT_EQ(D::playerGameDiamonCount(), 0);
    EXPECT_EQ(hud().m_BunsTimeText->text, "00:00:00");
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(hud().m_BunsDiamonList->GetChild(i)->Find("Hue")->activeSelf()) << i;
}

TEST_F(SpeedRound, DaubsGrowTheBonusPoolOnlyOnceAFirstDiamondWasCollected) {
    Play(1);
    const int pool = D::PlayerGameCoinForDiamon();
    hud().ShowBunsAddCoinEffect(50);
    EXPECT_EQ(D::PlayerGameCoinForDiamon(), pool);
    D::SetPlayerGetFirstGetGameDiamonTime(std::to_string(h.wall().NowTicks()));
    hud().ShowBunsAddCoinEffect(50);
    EXPECT_EQ(D::PlayerGameCoinForDiamon(), pool + 50);
}

// ---------------------------------------------------------------- the round and the shared rules agree

TEST(SpeedRoundRules, RoundOnItsScreenDealsPlacesAndCountsAsTheSharedRules) {
    for (std::uint64_t seed : {3u, 11u, 29u}) {
        SCOPED_TRACE(seed);
        std::vector<std::vector<int>> roundCards;
        std::vector<std::vector<ItemType>> roundItems;
        std::vector<std::uint32_t> masks;
        int roundXp = 0, roundCoins = 0, roundTotal = 0;
        {
            test::Harness::Options o;
            o.seed = seed;
            test::Harness h(o);
            G::SetplayerPlayerCurrentlevelTimes(5);
            for (auto& [key, n] : D::allToolsData())
                if (n > 0) n = 0;  // no power-up draws between dealing and the items
            SpeedRoundPlay::Open(3);
            h.Step(1.4);  // dealt and the start items placed
            auto* r = BingoGameUiCtrl::instance();
            ASSERT_NE(r, nullptr);
            for (auto* p : r->m_Panels) {
                roundCards.push_back(p->panelNumber());
                std::vector<ItemType> items;
                for (auto& c : p->gird()->allNewGirdNodes()) items.push_back(c.itemType);
                roundItems.push_back(items);
            }
            ASSERT_TRUE(SpeedRoundPlay::StepUntilPlaying(h.rt()));
            for (int i = 0; i < 300 && D::gameState() != GameState::GameOver; ++i) SpeedRoundPlay::PlayFor(h.rt(), 1, 0.4);
            ASSERT_EQ(BingoGameUiCtrl::instance(), r);
            ASSERT_EQ(D::gameState(), GameState::GameOver);
            for (auto* p : r->m_Panels) masks.push_back(BingoPatterns::DaubMask(p->gird()->allNewGirdNodes()));
            roundXp = G::getXpForNowBureau();
            roundCoins = G::getCoinForNowBureau();
            roundTotal = D::getAllBingoCount();
        }
        // The shared rules on bare cards, from the same seed.
        test::Harness::Options o;
        o.seed = seed;
        test::Harness h(o);
        G::gameNowrRoomId() = 1;
        D::ResetOnGameStart();
        G::ResetOnGameStart();
        D::CardCount() = 3;
        D::PerBitCardCount() = D::yaZhuLevel().front();
        std::vector<std::shared_ptr<RaltoGird>> grids;
        std::vector<RaltoGird*> cards;
        for (int i = 0; i < 3; ++i) {
            grids.push_back(std::make_shared<RaltoGird>());
            grids.back()->InitGridNumber(RaltoGird::DealNumbers());
            cards.push_back(grids.back().get());
        }
        BingoRoundRules::GameStartItems(cards, true);
        for (int i = 0; i < 3; ++i) {
            std::vector<int> numbers;
            std::vector<ItemType> items;
            for (auto& c : cards[i]->allNewGirdNodes()) {
                numbers.push_back(c.number);
                items.push_back(c.itemType);
            }
            EXPECT_EQ(numbers, roundCards[i]) << "card " << i;
            EXPECT_EQ(items, roundItems[i]) << "card " << i;
            // The same daubs credit the same and count the same.
            for (int c = 0; c < 25; ++c)
                if (masks[i] & (1u << c)) cards[i]->SetGridSelecd(c / 5, c % 5);
        }
        EXPECT_EQ(BingoRoundRules::CountRoundBingos(cards), roundTotal);
        EXPECT_EQ(G::getXpForNowBureau(), roundXp);
        EXPECT_EQ(G::getCoinForNowBureau(), roundCoins);
    }
}

TEST_F(SpeedRound, FirstRoundShowsTheRulesBoxBeforeTheCountdown) {
    G::SetplayerPlayerCurrentlevelTimes(0);
    SpeedRoundPlay::Open(1);
    h.Step(3.0);
    eng::Node* box = UIManager::instance()->GetUI(&MessageBoxType::BingoTip);
    ASSERT_NE(box, nullptr);
    auto* ctrl = box->GetComponentInChildren<MessageBoxCtrl>(true);
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(ctrl->title->text, "Speed Bingo");
    EXPECT_NE(ctrl->content->text.find("Let\u2019s go bingo! "), std::string::npos);
    EXPECT_EQ(D::gameState(), GameState::Init);
    h.Step(5.0);
    EXPECT_EQ(D::gameState(), GameState::Init);  // waits for the player
    const std::size_t listeners = GamePlayPosManager::instance()->onAnglePress.Count();
    // A double tap on the box: one countdown, one back listener.
    ctrl->OnClickOk();
    ctrl->OnClickOk();
    ASSERT_TRUE(SpeedRoundPlay::StepUntilPlaying(h.rt()));
    EXPECT_EQ(CountSound("321go"), 1);
    EXPECT_EQ(GamePlayPosManager::instance()->onAnglePress.Count(), listeners + 1);
}

// One card used to stand in the left slot of a pair, leaving the right half of the card view empty.
TEST_F(SpeedRound, OneCardStandsInTheMiddleOfTheCardView) {
    BingoGameUiCtrl& r = Play(1);
    const float middle = r.m_PanelContainer->parent()->CanvasPosition().x;
    EXPECT_NEAR(card(0).node()->CanvasPosition().x, middle, 1);
    // Its cells take taps where they are drawn.
    const std::vector<int> numbers = card(0).panelDontUseNumbers();
    ASSERT_FALSE(numbers.empty());
    CallBall(numbers.back());
    BingoGirdNode* cell = CellWith(0, numbers.back());
    TapCell(cell);
    EXPECT_EQ(cell->itemState, ItemState::Selected);
}

// The power meter's tip line ("CHARGING...", "POWER UP!") used to sit on the panel's bottom edge, half over
// the bonus pool below it.
TEST_F(SpeedRound, PowerTipsSitInsideThePowerPanel) {
    Play(2);
    eng::Node* power = h.Find("Canvas/UIRoot/BingoGame/Tools/Power");
    ASSERT_NE(power, nullptr);
    const auto panel = test::CanvasBox::Of(*power->Find("Background"));
    eng::Node* tips = power->Find("PowerTip");
    ASSERT_EQ(tips->childCount(), 4u);
    for (std::size_t i = 0; i < tips->childCount(); ++i) {
        SCOPED_TRACE(tips->GetChild(i)->name);
        EXPECT_TRUE(panel.Holds(test::CanvasBox::Of(*tips->GetChild(i))));
    }
}
