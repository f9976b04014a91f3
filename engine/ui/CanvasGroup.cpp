/*
 * Loads a group's settings and answers questions about a node by walking from it up through its
 * parents, combining the enabled groups met on the way. No result is stored, so a changed group
 * counts from the next query.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/ui/UiJson.h"

namespace eng {
void CanvasGroup::LoadProperties(const Json& props) {
    alpha = std::clamp(JsonFloat(props, "alpha", alpha), 0.f, 1.f);
    tint = JsonColor(props, "tint", tint);
    interactable = JsonBool(props, "interactable", interactable);
    blocksRaycasts = JsonBool(props, "blocksRaycasts", blocksRaycasts);
}

// A null node gives 1. Enabled groups of 0.5 and 0.4 on the path give 0.2.
float CanvasGroup::AlphaAt(const Node* n) {
    float a = 1;
    for (; n; n = n->parent())
        if (auto* g = n->GetComponent<CanvasGroup>(); g && g->enabled) a *= g->alpha;
    return a;
}

Color CanvasGroup::TintAt(const Node* n) {
    Color t{1, 1, 1, 1};
    for (; n; n = n->parent())
        if (auto* g = n->GetComponent<CanvasGroup>(); g && g->enabled) t = Multiply(t, g->tint);
    return t;
}

bool CanvasGroup::InteractableAt(const Node* n) {
    for (; n; n = n->parent())
        if (auto* g = n->GetComponent<CanvasGroup>(); g && g->enabled && !g->interactable) return false;
    return true;
}
}  // namespace eng
