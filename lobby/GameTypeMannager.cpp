/*
 * Opens and closes the lobby, bet and round screens through UIManager, keeping the chosen mode in
 * the runtime's statics. OpenGameMianByLevel stores the mode that OpenBingoMainGame later reads to
 * pick the round screen, so the bet screen step has to come first.
 */
#include "lobby/GameTypeMannager.h"

#include "core/UIManager.h"
#include "core/UIType.h"

GamePalyType& GameTypeMannager::gamePlayType() { return eng::Runtime::Current().Statics<Statics>().gamePlayType; }

void GameTypeMannager::OpenDating(eng::Action<eng::Node*> callback) {
    UIManager::instance()->OpenUI(&UIType::Dating2UI, callback);
}

void GameTypeMannager::OpenGameMianByLevel(int, eng::Action<eng::Node*> callback) {
    // The lobby has already stored the room being played; only video bingo is offered.
    gamePlayType() = GamePalyType::VdioBingo;
    UIManager::instance()->OpenUI(&UIType::RaltoYaZhu, callback);
}

void GameTypeMannager::OpenBingoMainGame(eng::Action<eng::Node*> callback) {
    const GameAsset* round = nullptr;
    switch (gamePlayType()) {
        case GamePalyType::VdioBingo: round = &UIType::VdioBingoMainGame; break;
        case GamePalyType::Ralto: round = &UIType::RaltoMainGame; break;
        // None and the Pirate modes have no round screen here, so the call ends before anything
        // opens and the callback does not run.
        default: eng::Log("OpenBingoMainGame: no game mode chosen yet"); return;
    }
    UIManager::instance()->OpenUI(round, callback);
    if (!UIManager::instance()->IsOpen(round)) eng::Log("OpenBingoMainGame: no round screen " + round->prefabName());
}

void GameTypeMannager::CloseDating() { UIManager::instance()->Close(&UIType::Dating2UI, true); }

void GameTypeMannager::InstallSwitch() {
    // Installs a getter, not the object, so the instance is fetched whenever the getter is called.
    IGameModeSwitch::Install([]() -> IGameModeSwitch* { return GameTypeMannager::instance(); });
}
