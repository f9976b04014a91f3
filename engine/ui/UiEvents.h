#pragma once
#include "engine/Action.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {
class Runtime;
class Node;
class Component;
class Graphic;
class Selectable;

// Delivers the pointer to the UI once per frame, before the components' updates: each press goes to
// the topmost raycast target (reverse draw order; inactive nodes, groups that do not block raycasts and
// points outside masks are skipped) and from there to the first pointer handler at or above it. A tap is
// a press and a release on the same handler.
class UiEvents {
public:
    // How far (reference screen pixels) a press may wander and still be a tap rather than a drag.
    static constexpr float kTapSlop = 10;

    // The runtime's UI events; the first call installs the per-frame dispatch.
    static UiEvents& Get(Runtime& rt);
    // The topmost raycast target under a point of the reference screen (pixels, y down), or null.
    static Graphic* Raycast(Runtime& rt, Vec2 screen);
    // The pointer handler that a press at the point would reach, or null.
    static Component* HandlerAt(Runtime& rt, Vec2 screen);
    static Vec2 ScreenToCanvas(const Runtime& rt, Vec2 screen);

    // Every tap on an interactable button or toggle, after the fact that it counts (a place for the
    // click sound).
    Event<Selectable*> onAnyClick;
    // The node whose graphic caught the last press, or null when the press hit no UI.
    Node* lastPressTarget() const { return lastPressHit_.Get(); }
    Component* pressedHandler() const { return pressed_.Get(); }

    void Process(Runtime& rt);

private:
    bool installed_ = false;
    Ref<Component> pressed_;
    Ref<Node> lastPressHit_;
    Vec2 pressAt_;
};
}  // namespace eng
