#pragma once
#include "engine/Component.h"
#include "engine/JsonFwd.h"
#include "engine/Math.h"

namespace eng {
class Node;
// Opacity, tint and input switch for a whole subtree: alpha multiplies into everything drawn under the node,
// and so does tint (an icon built of several parts greys out as one, and its see-through parts stay clear);
// interactable=false greys out the buttons below; blocksRaycasts=false lets the pointer pass through.
class CanvasGroup : public Component {
public:
    CanvasGroup() : Component(DrawKind::CanvasGroup) {}
    float alpha = 1;
    Color tint{1, 1, 1, 1};
    bool interactable = true;
    bool blocksRaycasts = true;
    void LoadProperties(const Json& props) override;
    std::shared_ptr<Component> Clone() const override { return CloneAs<CanvasGroup>(); }

    // Product of the alphas of the enabled groups on n and above it.
    static float AlphaAt(const Node* n);
    // Product of the tints of the enabled groups on n and above it.
    static Color TintAt(const Node* n);
    // False if an enabled group on n or above it is not interactable.
    static bool InteractableAt(const Node* n);
};
}  // namespace eng
