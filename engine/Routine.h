#pragma once
#include <coroutine>
#include <list>
#include <memory>

namespace eng {
class Component;

struct RoutineState {
    std::coroutine_handle<> handle;
    bool cancelled = false;
    Component* owner = nullptr;
    std::list<std::shared_ptr<RoutineState>>::iterator self;
    ~RoutineState() {
        if (handle) handle.destroy();
    }
};

// A staged routine: a coroutine that belongs to a component and dies with it.
// Start it with component->StartRoutine(Foo()); its first step runs inside that call.
class Routine {
public:
    struct promise_type {
        std::weak_ptr<RoutineState> state;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    std::coroutine_handle<promise_type> Release() {
        auto h = h_;
        h_ = nullptr;
        return h;
    }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
    std::coroutine_handle<promise_type> h_;
};

// co_await Wait(seconds): wakes in a later frame once that much game time has passed.
struct Wait {
    explicit Wait(double s) : seconds(s) {}  // spelled out: clang 14 has no parenthesised aggregate init
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};
// co_await NextFrame(): wakes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};
}  // namespace eng
