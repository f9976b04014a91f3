#pragma once
#include "engine/Action.h"
#include "engine/ui/Selectable.h"

namespace eng {
// A tap (press and release both on it) raises onClick, if it is interactable.
class Button : public Selectable {
public:
    Event<> onClick;
    // What a tap does; also for code that presses a button on the player's behalf.
    void Press();
    void OnPointerClick(const PointerEvent& e) override;
};
}  // namespace eng
