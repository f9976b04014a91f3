#pragma once
#include <vector>

#include "engine/Math.h"

namespace eng {
// Per-frame input state. Positions are screen pixels of the reference screen (1334 x 750), y down.
struct Input {
    enum class EventType { PointerDown, PointerUp, PointerMove, BackKeyDown, BackKeyUp };
    struct Event {
        EventType type;
        Vec2 pos;
    };
    // Queued by the window or the test harness, applied at the start of the next frame.
    void Queue(EventType t, Vec2 pos = {}) { queued.push_back({t, pos}); }

    // State for the current frame.
    Vec2 pointerPosition{};
    bool pointerHeld = false;
    bool pointerDownThisFrame = false;
    bool pointerUpThisFrame = false;
    Vec2 pointerDownPosition{};
    Vec2 pointerUpPosition{};
    bool backKeyUpThisFrame = false;
    bool backKeyDownThisFrame = false;
    int screenWidth = static_cast<int>(kCanvasWidth);
    int screenHeight = static_cast<int>(kCanvasHeight);

    void BeginFrame();
    std::vector<Event> queued;
    std::vector<Event> frameEvents;  // what BeginFrame applied, in order
};

// The main camera: orthographic, 7.5 world units high, centred on the canvas.
Vec3 ScreenToWorld(const Input& in, Vec2 screen);
Vec2 WorldToScreen(const Input& in, Vec3 world);
}  // namespace eng
