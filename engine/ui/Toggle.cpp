/*
 * Keeps an on/off state in step with its graphic node, its group and its listeners. Clicks and the
 * public setters all end in Set, which stores the state, shows or hides the graphic, lets the
 * group switch the others off and then fires the event. Loading only fills fields; Awake
 * afterwards joins the parent's group and applies the state to the graphic.
 */
#include "engine/ui/Toggle.h"

#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiJson.h"

namespace eng {
void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) {
        UpdateGraphic();
        return;
    }
    // Stored before the group and listeners run, so a nested Set with the same value stops at the
    // check above.
    isOn_ = on;
    UpdateGraphic();
    if (on)
        if (ToggleGroup* g = group_.Get()) g->TurnedOn(this, notify);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::UpdateGraphic() {
    // The path is looked up only while no graphic is set, so one assigned from code wins over it.
    if (!graphic && !graphicPath_.empty() && node()) graphic.Reset(node()->Find(graphicPath_));
    if (Node* g = graphic.Get()) g->SetActive(isOn_);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (g == group_.Get()) return;
    if (ToggleGroup* old = group_.Get()) old->Unregister(this);
    group_.Reset(g);
    if (g) g->Register(this);
}

void Toggle::Awake() {
    Selectable::Awake();
    if (joinParentGroup_ && !group_ && node() && node()->parent())
        if (auto* g = node()->parent()->GetComponent<ToggleGroup>()) SetGroup(g);
    UpdateGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) g->Unregister(this);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    ToggleGroup* g = group_.Get();
    // With switching off disallowed, this click ends before onAnyClick, so it makes no event at
    // all.
    if (isOn_ && g && !g->allowSwitchOff) return;
    UiEvents::Get(runtime()).onAnyClick.Invoke(this);
    SetIsOn(!isOn_);
}

void Toggle::LoadProperties(const Json& props) {
    Selectable::LoadProperties(props);
    isOn_ = JsonBool(props, "isOn", isOn_);
    graphicPath_ = JsonString(props, "graphic", graphicPath_);
    joinParentGroup_ = JsonBool(props, "group", joinParentGroup_);
}
}  // namespace eng
