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
    switch (gamePlayType()) {
        case GamePalyType::VdioBingo: UIManager::instance()->OpenUI(&UIType::VdioBingoMainGame, callback); break;
        case GamePalyType::Ralto: UIManager::instance()->OpenUI(&UIType::RaltoMainGame, callback); break;
        default: eng::Log("OpenBingoMainGame: no game mode chosen yet"); break;
    }
}

void GameTypeMannager::CloseDating() { UIManager::instance()->Close(&UIType::Dating2UI, true); }

void GameTypeMannager::InstallSwitch() {
    IGameModeSwitch::Install([]() -> IGameModeSwitch* { return GameTypeMannager::instance(); });
}
