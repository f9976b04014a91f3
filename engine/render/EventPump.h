#pragma once
#include <cstdint>
#include <functional>

union SDL_Event;
struct SDL_Renderer;

namespace eng {
struct Input;

// Moves SDL's events into the game's input: the primary mouse button or the first finger is the pointer,
// Esc and the Android back key are the back key, closing the window asks to quit. Other events go to
// onOtherEvent (dropped files, ...).
class EventPump {
public:
    explicit EventPump(SDL_Renderer* renderer = nullptr) : renderer_(renderer) {}
    // Drains pending events; true once quitting was asked for.
    bool Pump(Input& in);
    // Handles one event (the window loop and tests feed them one by one).
    void Handle(const SDL_Event& e, Input& in);
    bool quitRequested() const { return quit_; }
    std::function<void(const SDL_Event&)> onOtherEvent;

private:
    SDL_Renderer* renderer_;
    std::int64_t finger_ = -1;
    bool quit_ = false;
};
}  // namespace eng
