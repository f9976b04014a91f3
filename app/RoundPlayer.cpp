#include "app/RoundPlayer.h"

#include <algorithm>

#include "app/GameDriver.h"
#include "bingo/BingoGirdNode.h"
#include "bingo/PlayerDataMannager.h"
#include "bingo/RaltoGamePanelCtrl.h"
#include "core/MessageBoxCtrl.h"
#include "core/UIManager.h"
#include "core/UIType.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "videobingo/VdioBingoGameUICtrl.h"

namespace {
const std::string kRound = "VdioBingoGame";
constexpr double kSecondsPerDaub = 0.3;  // a quick player's pace
constexpr int kFastest = 5;

// Daubs one called number that is still open on a shown card, by tapping its cell. False when none is.
bool DaubOne(GameDriver& d, VdioBingoGameUICtrl& round) {
    std::vector<RaltoGamePanelCtrl*> panels = round.m_Panels;
    for (RaltoGamePanelCtrl* panel : panels) {
        if (!panel || !panel->node() || !panel->node()->activeInHierarchy()) continue;
        for (int number : round._showedNumbers)
            for (BingoGirdNode* cell : panel->GetNodesByNumber(number, false))
                if (d.TapAt(cell->pos, panel->node())) return true;
    }
    return false;
}
// Through the round's menu: the settings panel's fastest call speed, then back to the round.
void ChooseFastestCalls(GameDriver& d) {
    if (!d.Tap(kRound + "/Tools/menu")) return;
    d.Step(0.5);
    eng::Node* speed = d.Find("VdioBingoSetUI/Content/Speed");
    if (speed && speed->childCount() > 0) d.TapNode(speed->GetChild(speed->childCount() - 1));
    d.Tap("VdioBingoSetUI/Content/CloseButton");
    d.Step(0.5);
}
}  // namespace

bool PlayRound(GameDriver& d, std::string* why, bool fastestCalls) {
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    d.Step(0.2);
    if (!UIManager::instance()->IsOpen(&UIType::VdioBingoMainGame))
        return fail("no round screen opened (" + UIType::VdioBingoMainGame.prefabName() + " is not in this build)");
    double nextDaub = 0;
    for (int i = 0; i < 900 * 30; ++i) {
        if (UIManager::instance()->IsOpen(&UIType::RaltoSumary)) return true;
        // Whatever asks the player something first: the first round's rules, the bonus-pool tip, the offers
        // of extra balls and of the rocket (declined), the settings panel (closed).
        if (eng::Node* box = UIManager::instance()->GetUI(&MessageBoxType::BingoTip))
            if (eng::Node* ok = box->Find("Content/Ok"); ok && ok->activeInHierarchy() && d.TapNode(ok)) continue;
        bool answered = false;
        for (const char* path : {"/Reading/BounsPoolTip/Content/StartNow", "/Reading/BuyAddBall/content/NoBuy",
                                 "/Reading/BuyHuoJian/content/NoBuy"})
            if (d.Shown(kRound + path) && d.Tap(kRound + path)) answered = true;
        if (UIManager::instance()->IsFrontUI(&UIType::VdioBingoSetUI) && d.Shown("VdioBingoSetUI/Content/CloseButton"))
            answered = d.Tap("VdioBingoSetUI/Content/CloseButton") || answered;
        if (answered) continue;

        VdioBingoGameUICtrl* round = VdioBingoGameUICtrl::instance();
        bool playing = round && PlayerDataMannager::gameState() == GameState::PlayIng;
        if (playing && fastestCalls && PlayerDataMannager::systemyCallNumberSpeedLevel() != kFastest) {
            ChooseFastestCalls(d);
            fastestCalls = false;
            continue;
        }
        if (playing && d.rt().clock.time >= nextDaub) {
            nextDaub = d.rt().clock.time + kSecondsPerDaub;
            if (DaubOne(d, *round)) continue;
            // Every called number is daubed and no ball is left: end the round instead of waiting out its clock.
            if (d.Shown(kRound + "/Tools/GameTime/EndButton") && d.Tap(kRound + "/Tools/GameTime/EndButton")) continue;
        }
        d.Step(0);
    }
    return fail("the round did not end within 15 minutes of game time");
}
