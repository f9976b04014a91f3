/*
 * Holds weakly referenced toggles and keeps at most one of them on as they join or switch on.
 * Toggle calls Register, Unregister and TurnedOn; the group answers through Toggle::Set, whose
 * "off" path never calls back into the group, so the exchange ends after one round.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/Json.h"
#include "engine/ui/Toggle.h"

namespace eng {
void ToggleGroup::LoadProperties(const Json& props) { allowSwitchOff = JsonBool(props, "allowSwitchOff", allowSwitchOff); }

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    // Builds a new vector, so a listener that registers or unregisters a toggle does not disturb a
    // loop over the result.
    for (auto& r : toggles_)
        if (Toggle* t = r.Get()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : toggles())
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // Goes straight to Set, so allowSwitchOff does not prevent it.
    for (Toggle* t : toggles()) t->Set(false, notify);
}

void ToggleGroup::Register(Toggle* t) {
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return !r; }),
                   toggles_.end());
    // Two toggles on at once in a fresh group: the one that was there first stays on.
    if (t->isOn() && ActiveToggle()) t->Set(false, false);
    toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [t](const Ref<Toggle>& r) { return !r || r.Get() == t; }),
                   toggles_.end());
}

void ToggleGroup::TurnedOn(Toggle* on, bool notify) {
    for (Toggle* t : toggles())
        if (t != on) t->Set(false, notify);
}
}  // namespace eng
