/*
 * Maintains the scene tree and derives each node's rectangle and transform from its ancestors. A
 * node is owned by its parent's children_ or, without a parent, by the runtime's roots_, while
 * parent_ is a plain back pointer. Matrices and sizes are computed on demand by walking up the
 * parents, so a changed rect needs no refresh here. Changes to the tree's structure or activity
 * are reported through SceneChanged. Destruction marks a whole subtree dead first, then unlinks
 * its top node and hands it to the runtime to free.
 */
#include "engine/Node.h"

#include <algorithm>

#include "engine/GuardedCall.h"
#include "engine/Runtime.h"

namespace eng {

Node::Node(std::string n, Runtime* rt) : name(std::move(n)), runtime_(rt) {}
Node::~Node() = default;

Node* Node::CreateChild(std::string childName) {
    auto child = std::make_shared<Node>(std::move(childName), runtime_);
    child->parent_ = this;
    children_.push_back(child);
    runtime_->SceneChanged();
    return child.get();
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    for (Node* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    runtime_->SceneChanged();
    // The world position has to be read while the old parent is still linked; only position can be
    // kept, not rotation or scale.
    Vec3 world = GetWorldPosition();
    // Holds the node alive while it is in neither the old sibling list nor the new one.
    std::shared_ptr<Node> self = std::static_pointer_cast<Node>(shared_from_this());
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), self), sib.end());
    } else {
        runtime_->RemoveRoot(this);
    }
    parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(self);
    else
        runtime_->roots_.push_back(self);
    if (worldPositionStays) SetWorldPosition(world);
}

int Node::GetSiblingIndex() const {
    const auto& sib = parent_ ? parent_->children_ : runtime_->roots_;
    for (std::size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Node::SetSiblingIndex(int index) {
    auto& sib = parent_ ? parent_->children_ : runtime_->roots_;
    int cur = GetSiblingIndex();
    if (cur < 0) return;
    auto self = sib[cur];
    sib.erase(sib.begin() + cur);
    // The index counts places after removal: moving A to 1 in A, B, C gives B, A, C. Larger values
    // clamp to the end, which SetAsLastSibling relies on.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, self);
    if (index != cur) runtime_->SceneChanged();
}
void Node::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

// An empty path returns this node, and empty parts are skipped, so "A//B" equals "A/B". There is
// no backtracking: if the first A has no B, a second A is not tried. Inactive children are found
// too.
Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name == part && !c->destroyed_) {
                next = c.get();
                break;
            }
        cur = next;
    }
    return const_cast<Node*>(cur);
}

Node* Node::FindDeep(std::string_view childName) {
    if (name == childName) return this;
    for (auto& c : children_)
        if (auto* f = c->FindDeep(childName)) return f;
    return nullptr;
}

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_ || n->destroyed_) return false;
    return true;
}

void Node::SetActive(bool active) {
    if (active_ == active) return;
    // Under an inactive ancestor only the flag changes, since the components' effective state
    // stays the same.
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    active_ = active;
    runtime_->SceneChanged();
    if (parentActive) NotifyActivation(active);
}

void Node::NotifyActivation(bool nowActive) {
    if (nowActive) {
        runtime_->Awaken(this);
        return;
    }
    for (auto& c : components_)
        if (c->awoken_ && c->enabledCalled_ && !c->destroyed_) {
            // Cleared before the callback, so a nested deactivation does not call OnDisable a
            // second time.
            c->enabledCalled_ = false;
            GuardedCall("OnDisable", [&] { c->OnDisable(); });
        }
    for (auto& ch : children_)
        if (ch->active_) ch->NotifyActivation(false);
}

// The component's links and creation frame are set before OnComponentAdded, which therefore gets a
// fully attached component.
void Node::Attach(std::shared_ptr<Component> c) {
    c->node_ = this;
    c->runtime_ = runtime_;
    c->createdFrame_ = runtime_->clock.frameCount;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    runtime_->SceneChanged();
    runtime_->OnComponentAdded(raw);
}

// Flags the subtree and cancels its routines but leaves the links between its nodes intact.
void Node::MarkDestroyed() {
    destroyed_ = true;
    for (auto& c : components_) {
        c->destroyed_ = true;
        for (auto& st : c->routines_) st->cancelled = true;
    }
    for (auto& ch : children_) ch->MarkDestroyed();
}

Vec2 Node::ParentSize() const { return parent_ ? parent_->Size() : Vec2{kCanvasWidth, kCanvasHeight}; }

// The anchors span a share of the parent and sizeDelta is added: anchors 0 to 1 in a 1334-wide
// parent with sizeDelta -100 give 1234. Equal anchors leave sizeDelta alone.
Vec2 Node::Size() const {
    Vec2 p = ParentSize();
    return {(rect.anchorMax.x - rect.anchorMin.x) * p.x + rect.sizeDelta.x,
            (rect.anchorMax.y - rect.anchorMin.y) * p.y + rect.sizeDelta.y};
}

namespace {
Vec2 PivotBase(const Node& n) {
    // Where the pivot sits in the parent's space before the anchored offset.
    Vec2 p = n.ParentSize();
    Vec2 pp = n.parent() ? n.parent()->rect.pivot : Vec2{0.5f, 0.5f};
    const auto& r = n.rect;
    // With a 200-wide parent, its pivot at 0.5 and both anchors at 0, x is (-0.5 + 0) * 200 =
    // -100, the parent's left edge.
    return {(-pp.x + r.anchorMin.x + (r.anchorMax.x - r.anchorMin.x) * r.pivot.x) * p.x,
            (-pp.y + r.anchorMin.y + (r.anchorMax.y - r.anchorMin.y) * r.pivot.y) * p.y};
}
}  // namespace

Affine Node::LocalMatrix() const {
    return Affine::TRS(PivotBase(*this) + rect.anchoredPosition, rect.rotation, rect.scale);
}

Affine Node::LocalToCanvas() const {
    Affine m = LocalMatrix();
    for (const Node* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
    return m;
}

Vec3 Node::GetWorldPosition() const {
    Vec2 c = CanvasPosition();
    return {c.x * kCanvasToWorld, c.y * kCanvasToWorld, 0};
}

void Node::SetWorldPosition(Vec3 world) {
    Vec2 target{world.x / kCanvasToWorld, world.y / kCanvasToWorld};
    // The target is brought into the parent's space; PivotBase is then subtracted because
    // anchoredPosition is an offset from it.
    Vec2 local = parent_ ? parent_->LocalToCanvas().Inverse().Apply(target) : target;
    rect.anchoredPosition = local - PivotBase(*this);
}

Vec3 Node::TransformPoint(Vec3 local) const {
    Vec2 c = LocalToCanvas().Apply({local.x, local.y});
    return {c.x * kCanvasToWorld, c.y * kCanvasToWorld, local.z};
}

// Multiplies the scales up the tree without regard to rotation. The canvas factor is included, so
// an unscaled node reports 0.01, not 1.
Vec3 Node::GetLossyScale() const {
    Vec2 s{1, 1};
    for (const Node* n = this; n; n = n->parent_) s = {s.x * n->rect.scale.x, s.y * n->rect.scale.y};
    return {s.x * kCanvasToWorld, s.y * kCanvasToWorld, 1};
}

void Destroy(Node* node) {
    if (!node || node->destroyed_) return;
    Runtime& rt = *node->runtime_;
    // Taken before unlinking, because the sibling list may hold the last other reference; it then
    // passes to the runtime's queue.
    std::shared_ptr<Node> self = std::static_pointer_cast<Node>(node->shared_from_this());
    node->MarkDestroyed();
    rt.SceneChanged();
    if (node->parent_) {
        auto& sib = node->parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), self), sib.end());
        node->parent_ = nullptr;
    } else {
        rt.RemoveRoot(node);
    }
    rt.QueueFree(std::move(self));
}

// The component stays in its node's list here, but GetComponent skips it from now on because of
// the flag.
void Destroy(Component* c) {
    if (!c || c->IsDestroyed() || !c->node()) return;
    c->destroyed_ = true;
    for (auto& st : c->routines_) st->cancelled = true;
    c->runtime().QueueFreeComponent(std::static_pointer_cast<Component>(c->shared_from_this()));
}
}  // namespace eng
