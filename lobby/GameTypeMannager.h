#pragma once
#include "core/GameModeSwitch.h"
#include "core/SingleObject.h"

// Game modes. The lobby only ever picks video bingo; the slot modes are registered but never chosen.
enum class GamePalyType { None = 0, Ralto = 1, VdioBingo = 2, Pirate = 3, Pirate2 = 4, pirate3 = 5, pirate4 = 6 };

// Moves the player between the lobby, the bet screen and the round screen of the current mode.
class GameTypeMannager : public SingleObject<GameTypeMannager>, public IGameModeSwitch {
public:
    // The current mode, for this run.
    static GamePalyType& gamePlayType();

    void OpenDating(eng::Action<eng::Node*> callback = nullptr) override;
    void OpenGameMianByLevel(int level, eng::Action<eng::Node*> callback = nullptr) override;
    void OpenBingoMainGame(eng::Action<eng::Node*> callback = nullptr) override;
    void CloseDating() override;

    // Makes the switcher reachable from the screens below the lobby.
    static void InstallSwitch();

private:
    struct Statics {
        GamePalyType gamePlayType = GamePalyType::None;
    };
};
