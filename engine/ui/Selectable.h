#pragma once
#include "engine/Component.h"
#include "engine/JsonFwd.h"
#include "engine/Math.h"
#include "engine/ui/PointerHandler.h"

namespace eng {
// Base of the pressable parts (button, toggle, slider): interactable switch and press feedback.
// The renderer asks VisualScale/VisualTint: a held button shrinks a little and darkens, a disabled one
// is greyed. The press tint reaches everything drawn under the button's node, the disabled grey only
// the button's own graphic.
class Selectable : public Component, public PointerHandler {
public:
    Selectable() : Component(DrawKind::Selectable) {}
    enum class Transition { None, Tint, Scale, Both };
    bool interactable = true;
    Transition transition = Transition::Both;
    float pressedScale = 0.93f;
    Color pressedColor{0.82f, 0.82f, 0.82f, 1};
    Color disabledColor{0.62f, 0.62f, 0.62f, 1};

    // Enabled, active, interactable and not under a non-interactable canvas group.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    float VisualScale() const;
    Color VisualTint() const;

    void Awake() override;
    void OnDisable() override { pressed_ = false; }
    void LoadProperties(const Json& props) override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

protected:
    bool pressed_ = false;
};
}  // namespace eng
