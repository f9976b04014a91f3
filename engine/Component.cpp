/*
 * Runs coroutines on behalf of components. StartRoutine takes over the frame and runs its first
 * step; Wait and NextFrame then hand the suspended routine to the runtime.
 */
#include "engine/Component.h"

#include <exception>

#include "engine/GuardedCall.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Runtime.h"

namespace eng {

Component::~Component() {
    // Makes ResumeRoutine return before it follows `owner`, which is about to dangle.
    for (auto& st : routines_) st->cancelled = true;
}

bool Component::isActiveAndEnabled() const {
    return enabled && !destroyed_ && node_ && node_->activeInHierarchy();
}

Node* Component::Find(std::string_view path) const { return node_ ? node_->Find(path) : nullptr; }

void Component::StartRoutine(Routine routine) {
    auto h = routine.Release();
    if (!h) return;
    auto st = std::make_shared<RoutineState>();
    st->handle = h;
    st->owner = this;
    // Set before the first step, since Wait and NextFrame find the routine through it.
    h.promise().state = st;
    if (destroyed_) return;  // st dies here and takes the frame with it
    routines_.push_back(st);
    // List iterators survive the removal of other entries, so a finished routine can erase itself.
    st->self = std::prev(routines_.end());
    ResumeRoutine(st);
}

void Component::StopAllRoutines() {
    // A routine may be the one asking; its frame is freed at the end of the frame, never under it.
    for (auto& st : routines_) {
        st->cancelled = true;
        if (runtime_) runtime_->Bury(st);
    }
    routines_.clear();
}

void Component::ResumeRoutine(const std::shared_ptr<RoutineState>& st) {
    if (st->cancelled || !st->handle || st->handle.done()) return;
    Component* owner = st->owner;
    if (owner->destroyed_) return;
    st->handle.resume();
    // If the step called StopAllRoutines, the list is already cleared and `self` is invalid; the
    // cancelled flag prevents that erase.
    if (st->handle.done() && !st->cancelled) owner->routines_.erase(st->self);
}

void Routine::promise_type::unhandled_exception() {
    // Rethrows the current exception inside the guard, which logs it.
    GuardedCall("routine", [] { throw; });
}

void Wait::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    if (auto st = h.promise().state.lock()) {
        Runtime& rt = st->owner->runtime();
        rt.ScheduleWake(st, rt.clock.time + seconds);
    }
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    if (auto st = h.promise().state.lock()) st->owner->runtime().ScheduleNextFrame(st);
}
}  // namespace eng
