#pragma once
#include <string>

#include "engine/Action.h"
#include "engine/Ref.h"
#include "engine/ui/Selectable.h"

namespace eng {
class Node;
class ToggleGroup;

// An on/off switch: a tap flips it (in a group: switches it on and the others off); a "graphic" child
// is shown exactly while it is on. onValueChanged fires on every change, from a tap or from SetIsOn.
class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;
    Ref<Node> graphic;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    void SetGroup(ToggleGroup* group);
    ToggleGroup* group() const { return group_.Get(); }

    void Awake() override;
    void OnDestroy() override;
    void OnPointerClick(const PointerEvent& e) override;
    void LoadProperties(const Json& props) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void UpdateGraphic();
    bool isOn_ = false;
    bool joinParentGroup_ = false;
    std::string graphicPath_;
    Ref<ToggleGroup> group_;
};
}  // namespace eng
