#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/Object.h"

namespace eng {

// A callback with identity. Of(obj, &T::Method) equals every other Of of the same object and method;
// an Action made from a lambda is its own key (copies of it share that key). An Action keeps its bound
// object alive, so calling into a destroyed component is safe.
template <class... A>
class Action {
public:
    Action() = default;
    Action(std::nullptr_t) {}
    template <class F>
        requires(std::is_invocable_v<F&, A...> && !std::is_same_v<std::decay_t<F>, Action> &&
                 !std::is_same_v<std::decay_t<F>, std::nullptr_t>)
    Action(F f) : fn_(std::make_shared<std::function<void(A...)>>(std::move(f))) {
        key_.obj = fn_.get();
    }

    template <class T>
    static Action Of(T* obj, void (T::*method)(A...)) {
        Action a;
        if (obj == nullptr) return a;
        std::shared_ptr<void> keep;
        if constexpr (std::is_base_of_v<Object, T>) keep = static_cast<Object*>(obj)->weak_from_this().lock();
        a.fn_ = std::make_shared<std::function<void(A...)>>(
            [obj, method, keep](A... args) { (obj->*method)(args...); });
        a.key_.obj = obj;
        static_assert(sizeof(method) <= sizeof(a.key_.method));
        std::memcpy(a.key_.method.data(), &method, sizeof(method));
        return a;
    }

    void operator()(A... args) const {
        if (fn_ && *fn_) (*fn_)(args...);
    }
    explicit operator bool() const { return fn_ != nullptr; }
    bool operator==(const Action& o) const { return key_ == o.key_; }
    bool operator==(std::nullptr_t) const { return fn_ == nullptr; }
    std::size_t Hash() const {
        std::uint64_t words[1 + sizeof(key_.method) / 8];
        words[0] = reinterpret_cast<std::uintptr_t>(key_.obj);
        std::memcpy(&words[1], key_.method.data(), sizeof(key_.method));
        std::uint64_t h = 0x9E3779B97F4A7C15ULL;
        for (std::uint64_t w : words) {
            h ^= w + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
            h *= 0xBF58476D1CE4E5B9ULL;
        }
        return static_cast<std::size_t>(h ^ (h >> 31));
    }
    struct Hasher {
        std::size_t operator()(const Action& a) const { return a.Hash(); }
    };

private:
    struct Key {
        const void* obj = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        bool operator==(const Key&) const = default;
    };
    std::shared_ptr<std::function<void(A...)>> fn_;
    Key key_;
};

// A list of listeners, added and removed by identity; raising runs a snapshot of the list.
template <class... A>
class Event {
public:
    void Add(const Action<A...>& a) {
        if (a) listeners_.push_back(a);
    }
    void Remove(const Action<A...>& a) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (*it == a) {
                listeners_.erase(it);
                return;
            }
    }
    Event& operator+=(const Action<A...>& a) {
        Add(a);
        return *this;
    }
    Event& operator-=(const Action<A...>& a) {
        Remove(a);
        return *this;
    }
    void Invoke(A... args) const {
        auto snapshot = listeners_;
        for (auto& l : snapshot) l(args...);
    }
    std::size_t Count() const { return listeners_.size(); }
    void Clear() { listeners_.clear(); }

private:
    std::vector<Action<A...>> listeners_;
};

}  // namespace eng
