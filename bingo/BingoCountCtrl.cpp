/*
 * Draws a number as a row of digit nodes copied from a hidden template. LoadProperties fills the
 * picture paths and Awake looks up the holder and the template. ShowBingoNum then clears the
 * holder and builds the row anew on each call.
 */
#include "bingo/BingoCountCtrl.h"

#include "bingo/RaltoGird.h"
#include "core/NumSplitHelper.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void BingoCountCtrl::LoadProperties(const nlohmann::json& props) {
    if (!props.is_object()) return;
    auto it = props.find("digits");
    if (it == props.end() || !it->is_array()) return;
    // Pairs entries with digits by position and stops at the shorter list. An entry that is not a
    // string leaves its slot as it was.
    for (std::size_t i = 0; i < spBingo.size() && i < it->size(); ++i)
        if ((*it)[i].is_string()) spBingo[i] = (*it)[i].get<std::string>();
}

void BingoCountCtrl::Awake() {
    gridParent.Reset(Find("EffectAim"));
    imagePrefab.Reset(Find("Prefabs"));
    if (eng::Node* p = imagePrefab.Get()) p->SetActive(false);
}

void BingoCountCtrl::ShowBingoNum(int num) {
    eng::Node* parent = gridParent.Get();
    eng::Node* tmpl = imagePrefab.Get();
    if (!parent || !tmpl) return;
    while (parent->childCount() > 0) {
        eng::Node* c = parent->GetChild(parent->childCount() - 1);
        eng::Destroy(c);
    }
    const std::vector<int> digits = NumSplitHelper::SplitInt(num);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        eng::Node* d = RaltoGird::CopyObject(*tmpl, parent);
        if (!d) continue;
        const int digit = digits[i];
        d->name = std::to_string(digit);
        // Laid out left to right around the holder's centre.
        const float w = tmpl->rect.sizeDelta.x;
        // For three digits and a width of 40 the offsets are -40, 0 and 40.
        d->SetLocalPosition({(static_cast<float>(i) - (static_cast<float>(digits.size()) - 1) / 2) * w, 0, 0});
        if (auto* image = d->GetComponent<eng::Image>()) image->SetSprite(spBingo[static_cast<std::size_t>(digit)]);
        if (auto* text = d->GetComponentInChildren<eng::Text>(true)) text->text = std::to_string(digit);
        d->SetActive(true);
    }
}
