/*
 * Tracks whether the pointer holds the control and turns that into the scale and tint to draw
 * with. Pointer down, drag and up set pressed_, and the visual queries read it, checking
 * interactability afresh for the tint.
 */
#include "engine/ui/Selectable.h"

#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiJson.h"

namespace eng {
bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(node());
}

float Selectable::VisualScale() const {
    bool scales = transition == Transition::Scale || transition == Transition::Both;
    return pressed_ && scales ? pressedScale : 1.f;
}

Color Selectable::VisualTint() const {
    bool tints = transition == Transition::Tint || transition == Transition::Both;
    if (!tints) return {1, 1, 1, 1};
    // Disabled wins over pressed, so a control switched off while held takes the disabled colour
    // at once.
    if (!IsInteractable()) return disabledColor;
    return pressed_ ? pressedColor : Color{1, 1, 1, 1};
}

void Selectable::Awake() { UiEvents::Get(runtime()); }

void Selectable::LoadProperties(const Json& props) {
    interactable = JsonBool(props, "interactable", interactable);
    std::string t = LowerAscii(JsonString(props, "transition", ""));
    // A missing or unknown name matches none of these and keeps the current transition.
    if (t == "none") transition = Transition::None;
    if (t == "tint") transition = Transition::Tint;
    if (t == "scale") transition = Transition::Scale;
    if (t == "both") transition = Transition::Both;
    pressedScale = JsonFloat(props, "pressedScale", pressedScale);
    pressedColor = JsonColor(props, "pressedColor", pressedColor);
    disabledColor = JsonColor(props, "disabledColor", disabledColor);
}

void Selectable::OnPointerDown(const PointerEvent&) { pressed_ = IsInteractable(); }
// Dragging off ends the pressed look, and dragging back on restores it without a new press.
void Selectable::OnDrag(const PointerEvent& e) { pressed_ = e.over && IsInteractable(); }
void Selectable::OnPointerUp(const PointerEvent&) { pressed_ = false; }
}  // namespace eng
