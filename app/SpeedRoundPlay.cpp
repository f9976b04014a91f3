/*
 * Drives a speed-bingo round by calling its click handlers from code, one frame of 1/30 s at a
 * time. A caller opens the round, steps until a ball is out, then plays for a while. State lives
 * in the static data stores and the current round instance, so nothing is kept here between calls.
 */
#include "app/SpeedRoundPlay.h"

#include "bingo/BingoGameUiCtrl.h"
#include "bingo/BingoGirdNode.h"
#include "bingo/PlayerDataMannager.h"
#include "bingo/RaltoGamePanelCtrl.h"
#include "bingo/RaltoReadingUICtrl.h"
#include "core/MessageBoxCtrl.h"
#include "core/UIManager.h"
#include "core/UIType.h"
#include "engine/Runtime.h"
#include "profile/PlayerGlobalData.h"

namespace {
constexpr double kFrame = 1.0 / 30.0;
}

// The stake fields are written after both resets, so neither reset can overwrite them. An empty
// bet list gives a bet of 1; 4 cards at a lowest bet of 5 make a total of 20.
void SpeedRoundPlay::Open(int cards) {
    PlayerGlobalData::gameNowrRoomId() = 1;
    PlayerDataMannager::ResetOnGameStart();
    PlayerGlobalData::ResetOnGameStart();
    const auto& bets = PlayerDataMannager::yaZhuLevel();
    const int bet = bets.empty() ? 1 : bets.front();
    PlayerDataMannager::CardCount() = cards;
    PlayerDataMannager::PerBitCardCount() = bet;
    PlayerDataMannager::TatalBetNumber() = cards * bet;
    UIManager::instance()->OpenUI(&UIType::RaltoMainGame);
}

bool SpeedRoundPlay::StepUntilPlaying(eng::Runtime& rt) {
    for (int i = 0; i < static_cast<int>(30 / kFrame); ++i) {
        BingoGameUiCtrl* round = BingoGameUiCtrl::instance();
        // The playing state alone is not enough: a ball must be out too, because DaubCurrentBall
        // searches the cards for currentNumber.
        if (round && PlayerDataMannager::gameState() == GameState::PlayIng && round->currentNumber > 0) return true;
        // A first round explains the rules first: read, and pressed away.
        if (eng::Node* box = UIManager::instance()->GetUI(&MessageBoxType::BingoTip))
            if (auto* ctrl = box->GetComponentInChildren<MessageBoxCtrl>(true); ctrl && !ctrl->answered()) ctrl->OnClickOk();
        rt.Tick(kFrame);
    }
    return false;
}

// The ball is read once, before the first tap, because a tap can change currentNumber while later
// cards must still be searched for the old one.
int SpeedRoundPlay::DaubCurrentBall(BingoGameUiCtrl& round) {
    int daubs = 0;
    const int ball = round.currentNumber;
    // Copy: a daub on the last card that holds the ball calls the next one at once.
    std::vector<RaltoGamePanelCtrl*> panels = round.m_Panels;
    for (RaltoGamePanelCtrl* panel : panels)
        for (BingoGirdNode* cell : panel->GetNodesByNumber(ball, false)) {
            panel->OnClickGrid(panel, cell->hori, cell->vert);
            // Counts a cell only if it is Selected after the tap, so a tap that had no effect adds
            // nothing.
            daubs += cell->itemState == ItemState::Selected ? 1 : 0;
        }
    return daubs;
}

int SpeedRoundPlay::PlayFor(eng::Runtime& rt, double seconds, double secondsPerDaub) {
    const double end = rt.clock.time + seconds;
    double next = rt.clock.time + secondsPerDaub;
    int daubs = 0;
    // The small margin keeps rounding in the summed clock from adding an extra frame.
    while (rt.clock.time + 1e-9 < end) {
        rt.Tick(kFrame);
        if (rt.clock.time < next) continue;
        // Counted from now, so a late turn is not made up afterwards; 0.6 s is about 18 frames.
        next = rt.clock.time + secondsPerDaub;
        BingoGameUiCtrl* round = BingoGameUiCtrl::instance();
        // The bonus-pool tip pauses the round until it is closed.
        if (PlayerDataMannager::gameState() == GameState::Stop)
            if (RaltoReadingUICtrl* reading = RaltoReadingUICtrl::instance()) reading->OnClickStartNow();
        if (!round || PlayerDataMannager::gameState() != GameState::PlayIng) continue;
        const int made = DaubCurrentBall(*round);
        daubs += made;
        // A ball on no card is skipped with the next-ball button, as a player would.
        if (made == 0 && round->CheckCanChangeNumber()) round->OnClickNetBallBtn();
    }
    return daubs;
}
