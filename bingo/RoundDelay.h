#pragma once
#include <functional>
#include <utility>

#include "engine/Routine.h"

// A one-shot step after a wait in game time, as a routine of the component that starts it: it dies with
// that component, so a closed round screen runs none of its pending steps.
//   StartRoutine(RoundDelay(0.3, [this] { ... }));
inline eng::Routine RoundDelay(double seconds, std::function<void()> step) {
    co_await eng::Wait{seconds};
    if (step) step();
}
