/*
 * Animates node, graphic and group values over time from a list kept per runtime. The factory
 * functions go through Make, which adds the tween to that list; a frame hook then calls
 * Runner::Update, which steps each live tween. Step waits out the delay, captures the start values
 * once, turns the time into a fraction and hands it to Apply, until Finish sets the final value
 * and calls onComplete. Ending a tween only clears alive_; the runner removes it from the list at
 * the end of an update.
 */
#include "engine/ui/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/GuardedCall.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace eng {
namespace {
Tween::Runner& RunnerOf(Runtime& rt) {
    auto& r = rt.Statics<Tween::Runner>();
    // The flag makes sure the hook is added once per runtime; a second hook would step each tween
    // twice per frame.
    if (!r.installed) {
        r.installed = true;
        rt.AddFrameHook([](Runtime& x) { x.Statics<Tween::Runner>().Update(x); });
    }
    return r;
}

// A cheap hash to a value in -1..1: shakes get their wobble without touching the game's random numbers.
float Noise(std::uint32_t seed, std::uint32_t k) {
    std::uint32_t h = seed * 0x9E3779B1u ^ (k + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Uses the low 24 bits, which a float holds exactly: 0 gives -1 and 0xFFFFFF gives 1.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF) * 2.f - 1.f;
}
}  // namespace

Tween::Tween(Kind kind, Node* n, double seconds) : kind_(kind), node_(n), duration_(std::max(0.0, seconds)) {}

TweenPtr Tween::Make(Kind kind, Node* n, double seconds) {
    auto t = std::make_shared<Tween>(kind, n, seconds);
    if (!IsAlive(n)) return t;  // a dead tween: settings chain, nothing runs
    Runtime& rt = n->runtime();
    auto& runner = RunnerOf(rt);
    t->alive_ = true;
    // Both times start equal, so without SetDelay the tween may start at the current clock time.
    t->createdAt_ = t->startAt_ = rt.clock.time;
    // A new number for each tween gives shakes that start together different wobbles.
    t->seed_ = ++runner.seq;
    runner.active.push_back(t);
    return t;
}

TweenPtr Tween::Move(Node* n, Vec3 world, double seconds) {
    auto t = Make(Kind::Move, n, seconds);
    t->to_[0] = world.x, t->to_[1] = world.y, t->to_[2] = world.z;
    return t;
}
TweenPtr Tween::LocalMove(Node* n, Vec3 local, double seconds) {
    auto t = Make(Kind::LocalMove, n, seconds);
    t->to_[0] = local.x, t->to_[1] = local.y;
    return t;
}
TweenPtr Tween::Scale(Node* n, Vec2 scale, double seconds) {
    auto t = Make(Kind::Scale, n, seconds);
    t->to_[0] = scale.x, t->to_[1] = scale.y;
    return t;
}
TweenPtr Tween::Rotate(Node* n, float degrees, double seconds) {
    auto t = Make(Kind::Rotate, n, seconds);
    t->to_[0] = degrees;
    return t;
}
TweenPtr Tween::ColorTo(Graphic* g, Color c, double seconds) {
    // A null or dead graphic becomes a null node, so Make returns a tween that is not in the list
    // and never runs.
    auto t = Make(Kind::Color, g && IsAlive(g) ? g->node() : nullptr, seconds);
    t->graphic_.Reset(g);
    t->to_[0] = c.r, t->to_[1] = c.g, t->to_[2] = c.b, t->to_[3] = c.a;
    return t;
}
TweenPtr Tween::FadeGraphic(Graphic* g, float alpha, double seconds) {
    auto t = Make(Kind::GraphicAlpha, g && IsAlive(g) ? g->node() : nullptr, seconds);
    t->graphic_.Reset(g);
    t->to_[0] = alpha;
    return t;
}
TweenPtr Tween::FadeGroup(CanvasGroup* g, float alpha, double seconds) {
    auto t = Make(Kind::GroupAlpha, g && IsAlive(g) ? g->node() : nullptr, seconds);
    t->group_.Reset(g);
    t->to_[0] = alpha;
    return t;
}
TweenPtr Tween::Fade(Node* n, float alpha, double seconds) {
    if (!IsAlive(n)) return Make(Kind::GroupAlpha, nullptr, seconds);
    auto* g = n->GetComponent<CanvasGroup>();
    // The group stays on the node after the fade; later fades find it and use it again.
    return FadeGroup(g ? g : n->AddComponent<CanvasGroup>(), alpha, seconds);
}
TweenPtr Tween::ShakePosition(Node* n, double seconds, float strength, int vibrato) {
    auto t = Make(Kind::ShakePos, n, seconds);
    // At least one step per second, so a zero or negative vibrato cannot bring the step count to
    // zero or below.
    t->strength_ = strength, t->vibrato_ = std::max(1, vibrato);
    return t;
}
TweenPtr Tween::ShakeScale(Node* n, double seconds, float strength, int vibrato) {
    auto t = Make(Kind::ShakeScale, n, seconds);
    t->strength_ = strength, t->vibrato_ = std::max(1, vibrato);
    return t;
}
TweenPtr Tween::ShakeRotation(Node* n, double seconds, float degrees, int vibrato) {
    auto t = Make(Kind::ShakeRot, n, seconds);
    t->strength_ = degrees, t->vibrato_ = std::max(1, vibrato);
    return t;
}
TweenPtr Tween::Value(Node* owner, float from, float to, double seconds, Action<float> onValue) {
    auto t = Make(Kind::Value, owner, seconds);
    t->from_[0] = from, t->to_[0] = to;
    t->onValue_ = std::move(onValue);
    return t;
}
TweenPtr Tween::Delay(Node* owner, double seconds) { return Make(Kind::Delay, owner, seconds); }

int Tween::Kill(Node* n, bool complete) {
    if (!n) return 0;
    auto* runner = &n->runtime().Statics<Runner>();
    // Gathered first because Kill(true) runs onComplete, which may create tweens and so grow the
    // active list during the loop.
    std::vector<TweenPtr> doomed;
    for (auto& t : runner->active)
        if (t->alive_ && t->node_.Get() == n) doomed.push_back(t);
    for (auto& t : doomed) t->Kill(complete);
    return static_cast<int>(doomed.size());
}

bool Tween::IsTweening(const Node* n) {
    if (!n) return false;
    for (auto& t : n->runtime().Statics<Runner>().active)
        if (t->alive_ && t->node_.Get() == n) return true;
    return false;
}

std::size_t Tween::ActiveCount(Runtime& rt) {
    std::size_t c = 0;
    // A tween whose target has died keeps alive_ until its next step, so the target is checked as
    // well.
    for (auto& t : rt.Statics<Runner>().active) c += t->alive_ && t->TargetAlive();
    return c;
}

TweenPtr Tween::SetEase(Ease e) {
    ease_ = e;
    return shared_from_this();
}
TweenPtr Tween::SetDelay(double seconds) {
    // Counted from creation, so a second call replaces the first instead of adding to it: created
    // at 5, SetDelay(1) and then SetDelay(2) starts at 7.
    startAt_ = createdAt_ + std::max(0.0, seconds);
    return shared_from_this();
}
TweenPtr Tween::SetLoops(int loops, LoopType type) {
    // Any negative count means endless, and 0 is raised to one pass.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return shared_from_this();
}
TweenPtr Tween::OnComplete(Action<> a) {
    onComplete_ = std::move(a);
    return shared_from_this();
}

void Tween::Kill(bool complete) {
    if (!alive_) return;
    if (complete && TargetAlive()) {
        // A tween killed during its delay has no start values yet, and a shake needs them to put
        // the node back.
        if (!started_) Capture();
        Finish(true);
        return;
    }
    // The list is left alone here, so a callback can kill tweens while Runner::Update is walking
    // through it.
    alive_ = false;
}

bool Tween::TargetAlive() const {
    if (!node_) return false;
    // A graphic or group can be gone while its node lives on, and Capture and Apply use these
    // references without checking them.
    if (kind_ == Kind::Color || kind_ == Kind::GraphicAlpha) return static_cast<bool>(graphic_);
    if (kind_ == Kind::GroupAlpha) return static_cast<bool>(group_);
    return true;
}

void Tween::Capture() {
    // Runs when the delay is over, not at creation, so a tween that follows another starts from
    // the value that one left behind.
    started_ = true;
    Node* n = node_.Get();
    switch (kind_) {
        case Kind::Move: {
            Vec3 p = n->GetWorldPosition();
            from_[0] = p.x, from_[1] = p.y, from_[2] = p.z;
            break;
        }
        case Kind::LocalMove:
        case Kind::ShakePos: from_[0] = n->rect.anchoredPosition.x, from_[1] = n->rect.anchoredPosition.y; break;
        case Kind::Scale:
        case Kind::ShakeScale: from_[0] = n->rect.scale.x, from_[1] = n->rect.scale.y; break;
        case Kind::Rotate:
        case Kind::ShakeRot: from_[0] = n->rect.rotation; break;
        case Kind::Color: {
            Color c = graphic_->color;
            from_[0] = c.r, from_[1] = c.g, from_[2] = c.b, from_[3] = c.a;
            break;
        }
        case Kind::GraphicAlpha: from_[0] = graphic_->color.a; break;
        case Kind::GroupAlpha: from_[0] = group_->alpha; break;
        // Value got its start in the factory function, and Delay has nothing to read.
        case Kind::Value:
        case Kind::Delay: break;
    }
}

Vec2 Tween::ShakeOffset(float t) const {
    // Random points visited vibrato times a second, blended smoothly, dying out towards the end.
    float steps = static_cast<float>(duration_ * vibrato_) * t;
    // With 2 seconds, vibrato 10 and t = 0.3, steps is 6: the sixth interval has just ended, so k
    // = 6 and f = 0.
    auto k = static_cast<std::uint32_t>(steps);
    float f = steps - static_cast<float>(k);
    f = f * f * (3 - 2 * f);
    Vec2 a{Noise(seed_, 2 * k), Noise(seed_, 2 * k + 1)};
    // These are the indices that the next k uses for a, so one interval ends at the point where
    // the next begins and the motion has no jumps.
    Vec2 b{Noise(seed_, 2 * k + 2), Noise(seed_, 2 * k + 3)};
    // The first factor falls to 0 at the end; the second grows from 0 to 1 over the first step.
    float decay = (1 - t) * std::min(1.f, steps);  // starts from rest
    return (a + (b - a) * f) * (strength_ * decay);
}

void Tween::Apply(float t) {
    Node* n = node_.Get();
    // Not clamped, so an ease that goes beyond 0..1 overshoots the target; only group alpha is
    // limited below.
    auto lerp = [&](int i) { return from_[i] + (to_[i] - from_[i]) * t; };
    switch (kind_) {
        case Kind::Move: n->SetWorldPosition({lerp(0), lerp(1), lerp(2)}); break;
        case Kind::LocalMove: n->rect.anchoredPosition = {lerp(0), lerp(1)}; break;
        case Kind::Scale: n->rect.scale = {lerp(0), lerp(1)}; break;
        case Kind::Rotate: n->rect.rotation = lerp(0); break;
        case Kind::Color: graphic_->color = {lerp(0), lerp(1), lerp(2), lerp(3)}; break;
        case Kind::GraphicAlpha: graphic_->color.a = lerp(0); break;
        case Kind::GroupAlpha: group_->alpha = std::clamp(lerp(0), 0.f, 1.f); break;
        case Kind::ShakePos: {
            // At the end the offset is exactly zero, so the captured position comes back without
            // rounding leftovers.
            Vec2 o = t >= 1 ? Vec2{} : ShakeOffset(t);
            n->rect.anchoredPosition = Vec2{from_[0], from_[1]} + o;
            break;
        }
        case Kind::ShakeScale: {
            float o = t >= 1 ? 0 : ShakeOffset(t).x;
            // The offset is relative to the captured scale: 0.1 on a scale of 2 gives 2.2. Both
            // axes use the same offset, which keeps the proportions.
            n->rect.scale = {from_[0] * (1 + o), from_[1] * (1 + o)};
            break;
        }
        case Kind::ShakeRot: n->rect.rotation = from_[0] + (t >= 1 ? 0 : ShakeOffset(t).x); break;
        case Kind::Value: onValue_(lerp(0)); break;
        case Kind::Delay: break;
    }
}

void Tween::Finish(bool callBack) {
    bool shake = kind_ == Kind::ShakePos || kind_ == Kind::ShakeScale || kind_ == Kind::ShakeRot;
    // With an even number of Yoyo passes the last one runs backwards, so two loops end at the
    // start value and three at the target.
    bool backwards = loopType_ == LoopType::Yoyo && loops_ > 0 && loops_ % 2 == 0;
    Apply(shake ? 1.f : backwards ? EaseValue(ease_, 0) : EaseValue(ease_, 1));
    // Cleared before the callback, so inside onComplete the tween is already inactive and killing
    // it again does nothing.
    alive_ = false;
    if (callBack) onComplete_();
}

void Tween::Step(double now) {
    if (!TargetAlive()) {
        alive_ = false;
        return;
    }
    // Same sums as a routine's Wait, so a tween and a wait of one length end in the same frame.
    if (now < startAt_) return;
    if (!started_) Capture();
    double elapsed = now - startAt_;
    // Tested before the division below, so a finite tween of zero length ends on its first step.
    // Endless tweens have loops_ = -1 and skip this.
    if (loops_ > 0 && now >= startAt_ + duration_ * loops_) {
        Finish(true);
        return;
    }
    if (duration_ <= 0) {  // endless loop of nothing: hold the end
        Apply(EaseValue(ease_, 1));
        return;
    }
    // With a duration of 2 and 3.5 seconds elapsed, cycles is 1.75: pass 1, fraction 0.75. Yoyo
    // turns odd passes round, which makes it 0.25.
    double cycles = elapsed / duration_;
    double whole = std::floor(cycles);
    auto frac = static_cast<float>(cycles - whole);
    bool shake = kind_ == Kind::ShakePos || kind_ == Kind::ShakeScale || kind_ == Kind::ShakeRot;
    if (loopType_ == LoopType::Yoyo && static_cast<long long>(whole) % 2 == 1) frac = 1 - frac;
    // Shakes take the plain fraction because ShakeOffset has its own fade; SetEase has no effect
    // on them.
    Apply(shake ? frac : EaseValue(ease_, frac));
}

void Tween::Runner::Update(Runtime& rt) {
    double now = rt.clock.time;
    // Tweens made by callbacks below wait for the next frame.
    std::size_t count = active.size();
    for (std::size_t i = 0; i < count; ++i) {
        // An index and a copied pointer, because a callback that makes a tween can reallocate the
        // vector and would invalidate an iterator or reference.
        TweenPtr t = active[i];
        if (!t->alive_) continue;
        // If the guarded call reports failure, the tween is dropped instead of being tried again
        // each frame.
        if (!GuardedCall("tween", [&] { t->Step(now); })) t->alive_ = false;
    }
    active.erase(std::remove_if(active.begin(), active.end(), [](const TweenPtr& t) { return !t->alive_; }),
                 active.end());
}
}  // namespace eng
