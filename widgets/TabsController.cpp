/*
 * Builds a row of page dots by cloning a hidden template, then moves the light from one dot to
 * another. InitTabs must come first, as it fills the list ShowTabs indexes; calling it again
 * replaces the old dots. Locations count from 0, while the copies are named from 1.
 */
#include "widgets/TabsController.h"

#include "engine/Node.h"
#include "engine/Template.h"

namespace {
void Light(eng::Node* tab, bool on) {
    if (eng::Node* mark = tab ? tab->GetChild(1) : nullptr) mark->SetActive(on);
}
}  // namespace

void TabsController::InitTabs(int length, int location) {
    if (!init) {
        init = true;
        // Looked up once and kept, because the first copy is also named "1".
        prefabs.Reset(Find("1"));
        if (eng::Node* p = prefabs.Get()) p->SetActive(false);
    }
    for (auto& t : allTaps) eng::Destroy(t.Get());
    allTaps.clear();
    eng::Node* tmpl = prefabs.Get();
    if (!tmpl) return;
    for (int i = 0; i < length; ++i) {
        eng::Node* tab = eng::Clone(*tmpl, node());
        tab->name = std::to_string(i + 1);
        // No layout group here: the dots sit side by side, centred on the controller.
        float spacing = tmpl->rect.sizeDelta.x * 1.6f;
        // Three dots from a template 10 wide are 16 apart, at -16, 0 and 16.
        tab->rect.anchoredPosition = {(i - (length - 1) / 2.f) * spacing, tmpl->rect.anchoredPosition.y};
        tab->SetActive(true);
        Light(tab, false);
        allTaps.emplace_back(tab);
    }
    lastPos = location;
    // lastPos already equals location here, so passing true would return before any dot is lit.
    ShowTabs(location, false);
}

void TabsController::ShowTabs(int location, bool shuff) {
    if (shuff && location == lastPos) return;
    // Switched off before the new dot is switched on, so showing the same location again leaves it
    // lit. Locations outside the list light nothing.
    if (lastPos >= 0 && lastPos < static_cast<int>(allTaps.size())) Light(allTaps[lastPos].Get(), false);
    if (location >= 0 && location < static_cast<int>(allTaps.size())) Light(allTaps[location].Get(), true);
    lastPos = location;
}
