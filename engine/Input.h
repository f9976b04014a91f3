#pragma once
#include <vector>

#include "engine/Math.h"

namespace eng {
// Per-frame input state. Positions are screen pixels (y down) of a screen screenWidth x screenHeight,
// the reference 1334 x 750 unless the window or the screenshot says otherwise.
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
    // The main camera: orthographic, centred on the canvas, showing twice this many world units of
    // height (3.75: the reference 750 units). A screen narrower than the reference is shown more height
    // by raising it, so the full reference width stays in view.
    float orthographicSize = kCanvasHeight * kCanvasToWorld * 0.5f;
    // Screen pixels per canvas unit under the camera.
    float PixelsPerUnit() const;

    void BeginFrame();
    std::vector<Event> queued;
    std::vector<Event> frameEvents;  // what BeginFrame applied, in order
};

// Screen pixels to world units and back through the main camera.
Vec3 ScreenToWorld(const Input& in, Vec2 screen);
Vec2 WorldToScreen(const Input& in, Vec3 world);
}  // namespace eng
