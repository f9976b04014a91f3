#pragma once
#include "engine/Component.h"
#include "engine/JsonFwd.h"

namespace eng {
class Node;
// Opacity and input switch for a whole subtree: alpha multiplies into everything drawn under the node;
// interactable=false greys out the buttons below; blocksRaycasts=false lets the pointer pass through.
class CanvasGroup : public Component {
public:
    CanvasGroup() : Component(DrawKind::CanvasGroup) {}
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    void LoadProperties(const Json& props) override;
    std::shared_ptr<Component> Clone() const override { return CloneAs<CanvasGroup>(); }

    // Product of the alphas of the enabled groups on n and above it.
    static float AlphaAt(const Node* n);
    // False if an enabled group on n or above it is not interactable.
    static bool InteractableAt(const Node* n);
};
}  // namespace eng
