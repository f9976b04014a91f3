/*
 * Steps the driver until the summary opens, or fails with a reason if the caller passed somewhere
 * to put it.
 */
#include "app/RoundPlayer.h"

#include "app/GameDriver.h"
#include "core/UIManager.h"
#include "core/UIType.h"

bool PlayRound(GameDriver& d, std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    d.Step(0.2);
    if (!UIManager::instance()->IsOpen(&UIType::VdioBingoMainGame))
        return fail("no round screen opened (" + UIType::VdioBingoMainGame.prefabName() + " is not in this build)");
    // The limit counts steps: 900 s at 30 a second makes 27,000.
    for (int i = 0; i < 900 * 30; ++i) {
        if (UIManager::instance()->IsOpen(&UIType::RaltoSumary)) return true;
        d.Step(0);
    }
    return fail("the round did not end within 15 minutes of game time");
}
