#pragma once
#include <functional>

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace eng {
class Node;
}

// The mode switcher lives with the lobby, above the bet screen, the round screens and the summary that
// call it. The app installs a getter for it at start-up (the switcher itself is a manager made on first
// use); a call with nothing installed logs and does nothing, the way a missing screen shows nothing.
class IGameModeSwitch {
public:
    virtual ~IGameModeSwitch() = default;
    virtual void OpenDating(eng::Action<eng::Node*> callback) = 0;
    virtual void OpenGameMianByLevel(int level, eng::Action<eng::Node*> callback) = 0;
    virtual void OpenBingoMainGame(eng::Action<eng::Node*> callback) = 0;
    virtual void CloseDating() = 0;

    using Getter = std::function<IGameModeSwitch*()>;
    static void Install(Getter getter) { S().getter = std::move(getter); }
    // The installed switcher, or null with a log line.
    static IGameModeSwitch* Get() {
        IGameModeSwitch* s = S().getter ? S().getter() : nullptr;
        if (!s) eng::Log("no mode switcher installed");
        return s;
    }

private:
    struct Statics {
        Getter getter;
    };
    static Statics& S() { return eng::Runtime::Current().Statics<Statics>(); }
};
