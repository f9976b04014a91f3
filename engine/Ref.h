#pragma once
#include <memory>

#include "engine/Object.h"

namespace eng {
// A non-owning reference that reads null once its target is destroyed (or freed).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    Ref(const std::shared_ptr<T>& p) : weak_(p) {}

    void Reset(T* p) {
        if (p == nullptr) {
            weak_.reset();
            return;
        }
        weak_ = std::static_pointer_cast<T>(static_cast<Object*>(p)->shared_from_this());
    }
    T* Get() const {
        // Nothing referred to (a headless card's cells) or freed: no atomic lock to find that out.
        if (weak_.expired()) return nullptr;
        auto s = weak_.lock();
        if (!s || static_cast<const Object*>(s.get())->IsDestroyed()) return nullptr;
        return s.get();
    }
    // True when nothing is referred to or the target has been freed (T may still be incomplete here).
    bool Expired() const { return weak_.expired(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    std::weak_ptr<T> weak_;
};
}  // namespace eng
