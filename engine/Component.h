#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace eng {
class Node;
class Runtime;

// What the renderer does with a component, fixed by its class when it is made, so that drawing a frame
// needs no type checks.
enum class DrawKind : std::uint8_t { None, Graphic, CanvasGroup, Selectable, RectMask };

// Behaviour attached to a node. Lifecycle: Awake at creation (parents before children when a template is
// copied), Start one frame later before the first Update, Update once per frame while active and enabled,
// OnDestroy at the end of the frame it was destroyed in (children before parents).
class Component : public Object {
public:
    Component() = default;
    ~Component() override;
    Node* node() const { return node_; }
    Runtime& runtime() const { return *runtime_; }
    bool enabled = true;
    bool isActiveAndEnabled() const;
    DrawKind drawKind() const { return drawKind_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The base does nothing and says so: a component that keeps it (most of a screen: pictures, texts,
    // buttons) is left out of the frame loop once it has started. An override must not call it.
    virtual void Update() { updateIsEmpty_ = true; }
    virtual void OnDestroy() {}
    // Properties from a template, read before Awake.
    virtual void LoadProperties(const nlohmann::json& props) {}
    // A fresh copy for eng::Clone, not yet on any node; null for components that cannot be copied.
    virtual std::shared_ptr<Component> Clone() const { return nullptr; }
    // Child paths this controller looks up; a sweep test checks every template against them.
    virtual std::vector<std::string> RequiredChildPaths() const { return {}; }

    // Runs the routine's first step at once; the routine ends with this component.
    void StartRoutine(Routine routine);
    void StopAllRoutines();
    std::size_t RoutineCount() const { return routines_.size(); }

    // Child lookup relative to this component's node ("Content/Yes").
    Node* Find(std::string_view path) const;
    template <class T>
    T* GetComponent() const;

protected:
    explicit Component(DrawKind kind) : drawKind_(kind) {}
    // Copies settings only: the copy has no node, has not awoken and runs no routines.
    Component(const Component& o) : Object(o), enabled(o.enabled), drawKind_(o.drawKind_) {}
    template <class T>
    std::shared_ptr<Component> CloneAs() const {
        return std::make_shared<T>(static_cast<const T&>(*this));
    }

private:
    friend class Node;
    friend class Runtime;
    friend struct Wait;
    friend void Destroy(Component*);
    friend struct NextFrame;
    static void ResumeRoutine(const std::shared_ptr<RoutineState>& st);
    // Started, and its Update is the base one: the frame loop has nothing to call.
    bool LeftOutOfUpdates() const { return updateIsEmpty_ && started_; }
    DrawKind drawKind_ = DrawKind::None;
    Node* node_ = nullptr;
    Runtime* runtime_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool updateIsEmpty_ = false;
    std::uint64_t createdFrame_ = 0;
    std::list<std::shared_ptr<RoutineState>> routines_;
};
}  // namespace eng
