/*
 * Drives a video-bingo round from its opening to the last ball with nobody at the screen. Each
 * stepping loop pairs DismissPopups with a tick of 1/30 s, because an open tip would otherwise
 * hold the round until the loop's time ran out. The round instance is fetched again inside the
 * loops, so a round that goes away midway is noticed.
 */
#include "app/VideoRoundPlay.h"

#include "bingo/BingoGirdNode.h"
#include "bingo/BingoRoundRules.h"
#include "bingo/PlayerDataMannager.h"
#include "bingo/RaltoGamePanelCtrl.h"
#include "bingo/RaltoReadingUICtrl.h"
#include "core/MessageBoxCtrl.h"
#include "core/UIManager.h"
#include "core/UIType.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "profile/PlayerGlobalData.h"
#include "videobingo/VdioBingoGameUICtrl.h"

void VideoRoundPlay::Open(int cards, int bet) {
    // A room already chosen is kept; an id of zero or less falls back to room 1.
    if (PlayerGlobalData::gameNowrRoomId() <= 0) PlayerGlobalData::gameNowrRoomId() = 1;
    BingoRoundRules::ResetRoundData();
    if (bet <= 0) {
        const auto& bets = PlayerDataMannager::yaZhuLevel();
        bet = bets.empty() ? 1 : bets.front();
    }
    BingoRoundRules::SetRoundBet(cards, bet);
    UIManager::instance()->OpenUI(&UIType::VdioBingoMainGame);
}

// The two checks are independent, so one call can close both the box and the tip.
bool VideoRoundPlay::DismissPopups(eng::Runtime& rt) {
    bool any = false;
    // The first round's rules box answers its Ok button.
    if (eng::Node* box = UIManager::instance()->GetUI(&MessageBoxType::BingoTip))
        if (eng::Node* ok = box->Find("Content/Ok"))
            if (auto* b = ok->GetComponent<eng::Button>(); b && ok->activeInHierarchy()) {
                b->Press();
                any = true;
            }
    // The bonus-pool tip holds the round until it is closed.
    if (PlayerDataMannager::gameState() == GameState::Stop)
        if (RaltoReadingUICtrl* reading = RaltoReadingUICtrl::instance())
            if (reading->m_BoundsPoolTip && reading->m_BoundsPoolTip->activeSelf()) {
                // Reached only while the tip itself is active, so a stop for another reason is
                // left alone.
                reading->OnClickStartNow();
                any = true;
            }
    (void)rt;
    return any;
}

bool VideoRoundPlay::StepUntilPlaying(eng::Runtime& rt) {
    for (int i = 0; i < static_cast<int>(30 / kFrame); ++i) {
        VdioBingoGameUICtrl* round = VdioBingoGameUICtrl::instance();
        if (round && PlayerDataMannager::gameState() == GameState::PlayIng && !round->_showedNumbers.empty())
            return true;
        DismissPopups(rt);
        rt.Tick(kFrame);
    }
    return false;
}

// Goes card by card, and within a card in the order of _showedNumbers. The limit is shared by all
// cards: with maxTaps at 1, only the first matching cell is tapped. The result counts taps sent,
// without checking what each did to its cell.
int VideoRoundPlay::DaubCalledNumbers(VdioBingoGameUICtrl& round, int maxTaps) {
    int taps = 0;
    std::vector<RaltoGamePanelCtrl*> panels = round.m_Panels;
    for (RaltoGamePanelCtrl* panel : panels)
        for (int number : round._showedNumbers)
            for (BingoGirdNode* cell : panel->GetNodesByNumber(number, false)) {
                if (taps >= maxTaps) return taps;
                panel->OnClickGrid(panel, cell->hori, cell->vert);
                ++taps;
            }
    return taps;
}

int VideoRoundPlay::PlayFor(eng::Runtime& rt, double seconds, bool daub, double secondsPerDaub) {
    const double end = rt.clock.time + seconds;
    double next = rt.clock.time + secondsPerDaub;
    int taps = 0;
    while (rt.clock.time + 1e-9 < end) {
        rt.Tick(kFrame);
        DismissPopups(rt);
        // Popups were already closed above, so a round that is only watched, with daub false,
        // still moves on. At 0.5 s a tap, 10 s allow at most about 20 taps.
        if (!daub || rt.clock.time < next) continue;
        next = rt.clock.time + secondsPerDaub;
        VdioBingoGameUICtrl* round = VdioBingoGameUICtrl::instance();
        if (round && PlayerDataMannager::gameState() == GameState::PlayIng) taps += DaubCalledNumbers(*round, 1);
    }
    return taps;
}

bool VideoRoundPlay::StepUntilBallsOut(eng::Runtime& rt, double limitSeconds) {
    const double end = rt.clock.time + limitSeconds;
    while (rt.clock.time < end) {
        VdioBingoGameUICtrl* round = VdioBingoGameUICtrl::instance();
        // The end is tested first, so a finished round gives false even if _isStartCalcTime is
        // set. A missing round and a spent limit give false as well.
        if (!round || round->roundEnded()) return false;
        if (round->_isStartCalcTime) return true;
        DismissPopups(rt);
        rt.Tick(kFrame);
    }
    return false;
}
