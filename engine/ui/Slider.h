#pragma once
#include <string>

#include "engine/Action.h"
#include "engine/Ref.h"
#include "engine/ui/Selectable.h"

namespace eng {
class Node;
// A value between min and max shown by a fill child (its width follows the value, or its fill amount
// when the fill is a filled image) and a handle child placed at the value. Pressing and dragging over the
// slider sets the value when it is interactable; display bars set interactable=false.
class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    // A slider darkening under the finger looks broken; it only follows the finger.
    Slider() { transition = Transition::None; }
    Event<float> onValueChanged;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<Node> fillRect;
    Ref<Node> handleRect;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void Awake() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    bool WantsDrag() const override { return true; }  // a slider follows its own drags
    void LoadProperties(const Json& props) override;

private:
    void Set(float v, bool notify);
    void SetFromPointer(Vec2 canvas);
    void UpdateVisuals();
    float value_ = 0;
    std::string fillPath_, handlePath_;
};
}  // namespace eng
