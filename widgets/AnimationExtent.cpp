/*
 * Starts an animator's default state at speed 1 or -1, and leaves the animator alone when it is
 * dead, names no default or has no state of that name.
 */
#include "widgets/AnimationExtent.h"

#include "engine/Object.h"
#include "engine/ui/Animator.h"

namespace {
bool HasDefault(eng::Animator* a) {
    return eng::IsAlive(a) && !a->defaultState.empty() && a->FindState(a->defaultState) != nullptr;
}
}  // namespace

void AnimationExtent::OrderPlay(eng::Animator* animation) {
    if (HasDefault(animation)) animation->Play(animation->defaultState, 1);
}

void AnimationExtent::ReserverPlay(eng::Animator* animation) {
    if (HasDefault(animation)) animation->Play(animation->defaultState, -1);
}
