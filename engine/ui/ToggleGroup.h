#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/JsonFwd.h"
#include "engine/Ref.h"

namespace eng {
class Toggle;
// Makes its toggles mutually exclusive: switching one on switches the others off. Without
// allowSwitchOff, tapping the one that is on leaves it on.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    void LoadProperties(const Json& props) override;
    Toggle* ActiveToggle() const;
    bool AnyTogglesOn() const { return ActiveToggle() != nullptr; }
    void SetAllTogglesOff(bool notify = true);
    std::vector<Toggle*> toggles() const;

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void TurnedOn(Toggle* t, bool notify);
    std::vector<Ref<Toggle>> toggles_;
};
}  // namespace eng
