#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class Runtime;

// Layout of a node inside its parent's rectangle, in canvas units (y up).
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 scale{1, 1};
    float rotation = 0;  // degrees, counter-clockwise
};

class Node : public Object {
public:
    explicit Node(std::string name, Runtime* rt);
    ~Node() override;

    std::string name;
    RectTransform rect;
    Runtime& runtime() const { return *runtime_; }

    Node* parent() const { return parent_; }
    const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Node* GetChild(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    Node* CreateChild(std::string childName);
    // Moves this node under newParent (null: make it a root of its runtime).
    void SetParent(Node* newParent, bool worldPositionStays = false);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // "A/B/C": child by name path; the first match at each step.
    Node* Find(std::string_view path) const;
    // Depth-first search of the whole subtree by name (this node included).
    Node* FindDeep(std::string_view childName);

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (includeInactive || ch->activeSelf())
                if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& c : components_)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_)
            if (includeInactive || ch->activeSelf()) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Transforms. Canvas space: reference units, origin at the canvas centre. World = canvas * 0.01.
    Vec2 ParentSize() const;
    Vec2 Size() const;  // own rectangle size in local units
    Affine LocalMatrix() const;
    Affine LocalToCanvas() const;
    Vec2 CanvasPosition() const { return LocalToCanvas().Apply({0, 0}); }
    Vec3 GetWorldPosition() const;
    void SetWorldPosition(Vec3 world);
    Vec3 GetLocalPosition() const { return {rect.anchoredPosition.x, rect.anchoredPosition.y, 0}; }
    void SetLocalPosition(Vec3 p) { rect.anchoredPosition = {p.x, p.y}; }
    Vec3 GetLossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;  // local canvas units -> world

private:
    friend class Runtime;
    friend void Destroy(Node*);
    friend void Destroy(Component*);
    friend Node* Clone(const Node&, Node*);
    void Attach(std::shared_ptr<Component> c);
    void MarkDestroyed();
    void NotifyActivation(bool nowActive);
    Runtime* runtime_;
    Node* parent_ = nullptr;
    bool active_ = true;
    std::vector<std::shared_ptr<Node>> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

// Detaches the node at once (its Refs read null); OnDestroy and freeing follow at the end of the frame.
void Destroy(Node* node);
void Destroy(Component* component);

template <class T>
T* Component::GetComponent() const {
    return node_ ? node_->GetComponent<T>() : nullptr;
}
}  // namespace eng
