/*
 * Turns queued pointer and back-key events into one frame's input state, and maps between screen
 * pixels and world units. BeginFrame runs before the state is read, since the one-frame flags last
 * until its next call. Both conversions scale by PixelsPerUnit, which keeps them inverse to each
 * other.
 */
#include "engine/Input.h"

namespace eng {
void Input::BeginFrame() {
    pointerDownThisFrame = pointerUpThisFrame = backKeyUpThisFrame = backKeyDownThisFrame = false;
    // After the swap and clear, queued is empty, so later events wait for the next call.
    frameEvents.swap(queued);
    queued.clear();
    for (auto& e : frameEvents) {
        switch (e.type) {
            case EventType::PointerDown:
                pointerHeld = true;
                pointerDownThisFrame = true;
                pointerDownPosition = pointerPosition = e.pos;
                break;
            case EventType::PointerUp:
                pointerHeld = false;
                pointerUpThisFrame = true;
                pointerUpPosition = pointerPosition = e.pos;
                break;
            case EventType::PointerMove: pointerPosition = e.pos; break;
            case EventType::BackKeyDown: backKeyDownThisFrame = true; break;
            case EventType::BackKeyUp: backKeyUpThisFrame = true; break;
        }
    }
}

float Input::PixelsPerUnit() const {
    // An orthographicSize of 3.75 gives 2 * 3.75 / 0.01 = 750 canvas units, so 1500 pixels of
    // height make 2 pixels per unit.
    float viewHeight = orthographicSize > 0 ? 2 * orthographicSize / kCanvasToWorld : kCanvasHeight;
    return static_cast<float>(screenHeight) / viewHeight;
}

Vec3 ScreenToWorld(const Input& in, Vec2 s) {
    float unitsPerPixel = kCanvasToWorld / in.PixelsPerUnit();
    return {(s.x - in.screenWidth * 0.5f) * unitsPerPixel, (in.screenHeight * 0.5f - s.y) * unitsPerPixel, 0};
}
Vec2 WorldToScreen(const Input& in, Vec3 w) {
    float pixelsPerUnit = in.PixelsPerUnit() / kCanvasToWorld;
    return {in.screenWidth * 0.5f + w.x * pixelsPerUnit, in.screenHeight * 0.5f - w.y * pixelsPerUnit};
}
}  // namespace eng
