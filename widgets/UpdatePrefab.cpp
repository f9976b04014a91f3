/*
 * Swaps the node for an instance of a template when it starts. If the path is empty, or loading or
 * instantiating fails, the placeholder stays in the tree.
 */
#include "widgets/UpdatePrefab.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Template.h"

void UpdatePrefab::Start() {
    if (prefabe.empty()) return;
    auto tmpl = runtime().resources().LoadTemplate(prefabe);
    if (!tmpl) {
        eng::Log("update prefab: no template " + prefabe);
        return;
    }
    eng::Node* self = node();
    eng::Node* copy = eng::Instantiate(*tmpl, self->parent());
    if (!copy) return;
    copy->rect.anchoredPosition = self->rect.anchoredPosition;
    copy->rect.rotation = self->rect.rotation;
    // Read while the placeholder still holds its place, so this must come before it is destroyed.
    if (self->parent()) copy->SetSiblingIndex(self->GetSiblingIndex());
    eng::Destroy(self);
}
