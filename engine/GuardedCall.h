#pragma once
#include <exception>
#include <utility>

namespace eng {
// Logs "<what> failed: <message>" (or "<what> failed" for an exception that is not a std::exception).
void LogCallFailure(const char* what, const std::exception* e);

// Every place where the engine calls game code (component callbacks, frame hooks, routines, tweens,
// UI events, scheduled calls) goes through here: a throwing callback is logged the same way everywhere
// and the frame goes on. Returns whether the call completed.
template <class F>
bool GuardedCall(const char* what, F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) {
        LogCallFailure(what, &e);
    } catch (...) {
        LogCallFailure(what, nullptr);
    }
    return false;
}
}  // namespace eng
