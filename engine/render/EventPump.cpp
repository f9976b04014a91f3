/*
 * Drains SDL's queue and turns each event into a queued pointer or back-key event, a quit flag or
 * a call to onOtherEvent. Pump feeds Handle one event at a time. Two things last between calls:
 * the finger that currently acts as the pointer, and quit_, which stays true once set.
 */
#include "engine/render/EventPump.h"

#include <SDL.h>

#include "engine/Input.h"

namespace eng {
bool EventPump::Pump(Input& in) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, in);
    return quit_;
}

void EventPump::Handle(const SDL_Event& e, Input& in) {
    using T = Input::EventType;
    auto fingerPos = [&](float nx, float ny) {
        // Finger positions arrive normalised to the renderer's logical area.
        int w = in.screenWidth, h = in.screenHeight;
        // With a logical size of 1280 x 720, a finger at (0.5, 0.25) lands on (640, 180). Without
        // one, the input's own screen size is the scale.
        if (renderer_) {
            int lw = 0, lh = 0;
            SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
            if (lw > 0 && lh > 0) w = lw, h = lh;
        }
        return Vec2{nx * w, ny * h};
    };
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_WINDOWEVENT:
            // SDL sends SDL_QUIT by itself only when the last window closes, so closing any one
            // window is caught here.
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
            else if (onOtherEvent) onOtherEvent(e);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches come as finger events; their mouse echoes would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            in.Queue(e.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp,
                     {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            in.Queue(T::PointerMove, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        case SDL_FINGERDOWN:
            // While one finger is held, further ones are ignored, and so are touches SDL makes up
            // from the mouse, whose button events already count.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || finger_ >= 0) break;
            finger_ = e.tfinger.fingerId;
            in.Queue(T::PointerDown, fingerPos(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            if (e.tfinger.fingerId != finger_) break;
            in.Queue(T::PointerMove, fingerPos(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (e.tfinger.fingerId != finger_) break;
            // -1 means no finger is down. A second finger still resting on the screen does not
            // take over; the next new touch does.
            finger_ = -1;
            in.Queue(T::PointerUp, fingerPos(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                // Holding the key gives one BackKeyDown, not a stream of them.
                if (e.type == SDL_KEYDOWN && e.key.repeat) break;
                in.Queue(e.type == SDL_KEYDOWN ? T::BackKeyDown : T::BackKeyUp);
            } else if (onOtherEvent) {
                onOtherEvent(e);
            }
            break;
        default:
            if (onOtherEvent) onOtherEvent(e);
    }
}
}  // namespace eng
