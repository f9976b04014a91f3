#pragma once
#include "engine/Math.h"

namespace eng {
struct PointerEvent {
    Vec2 screen;     // reference screen pixels, y down
    Vec2 canvas;     // canvas units, origin at the centre, y up
    bool over = true;  // the pointer is over the handler that was pressed (drag and release)
};

// Implemented by components that want the pointer (beside Component). The UI events pass each press to
// the first handler at or above the topmost raycast target; that handler then gets the drags and the
// release, and a click when the release lands on it too. A handler that moves with a drag (a carousel, a
// scroll list) says so with WantsDrag: once a press on a button inside it wanders off like a drag, the
// drag is handed to it and the button lets go without a click.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool WantsDrag() const { return false; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
};
}  // namespace eng
