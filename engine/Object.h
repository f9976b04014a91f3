#pragma once
#include <memory>

namespace eng {
class Runtime;
class Node;
class Component;
void Destroy(Node*);
void Destroy(Component*);

// Base of everything that lives in the scene. Destroy() marks it dead at once; the memory stays valid
// for as long as anything (a Ref, a scheduled Action) still holds it.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    // A copy is a new, live object: it shares nothing with the original's life.
    Object(const Object&) : std::enable_shared_from_this<Object>() {}
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;
    bool IsDestroyed() const { return destroyed_; }

protected:
    friend class Node;
    friend class Runtime;
    friend void Destroy(Node*);
    friend void Destroy(Component*);
    bool destroyed_ = false;
};

inline bool IsAlive(const Object* o) { return o != nullptr && !o->IsDestroyed(); }
}  // namespace eng
