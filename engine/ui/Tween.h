#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Action.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/Ease.h"

namespace eng {
class Node;
class Runtime;
class Graphic;
class CanvasGroup;
class Tween;
using TweenPtr = std::shared_ptr<Tween>;

// Tweens of nodes on the game clock: moves (world or local), scales, rotations, colour and opacity fades,
// shakes and plain values. They run after the frame's updates and routines; one that ends on frame f
// lands on its end value exactly, in the same frame as a Wait of the same length. A tween dies quietly
// (no onComplete) with its node. Settings chain:
//   Tween::Scale(node, 1.3f, 0.2)->SetEase(Ease::OutBack)->SetDelay(0.1)->OnComplete(done);
class Tween : public std::enable_shared_from_this<Tween> {
public:
    enum class LoopType { Restart, Yoyo };

    static TweenPtr Move(Node* n, Vec3 world, double seconds);
    static TweenPtr LocalMove(Node* n, Vec3 local, double seconds);  // the anchored position
    static TweenPtr Scale(Node* n, Vec2 scale, double seconds);
    static TweenPtr Scale(Node* n, float scale, double seconds) { return Scale(n, Vec2{scale, scale}, seconds); }
    static TweenPtr Rotate(Node* n, float degrees, double seconds);
    static TweenPtr ColorTo(Graphic* g, Color c, double seconds);
    static TweenPtr FadeGraphic(Graphic* g, float alpha, double seconds);
    static TweenPtr FadeGroup(CanvasGroup* g, float alpha, double seconds);
    // Fades the node and everything under it through its canvas group (added when missing).
    static TweenPtr Fade(Node* n, float alpha, double seconds);
    // Shakes fade out and put the node back where it was. strength: canvas units / scale / degrees.
    static TweenPtr ShakePosition(Node* n, double seconds, float strength = 10, int vibrato = 10);
    static TweenPtr ShakeScale(Node* n, double seconds, float strength = 0.1f, int vibrato = 10);
    static TweenPtr ShakeRotation(Node* n, double seconds, float degrees = 10, int vibrato = 10);
    // A float from..to handed to onValue each frame, bound to the owner node's life.
    static TweenPtr Value(Node* owner, float from, float to, double seconds, Action<float> onValue);
    // Nothing but a wait: onComplete after the time (bound to the node's life).
    static TweenPtr Delay(Node* owner, double seconds);
    // Stops every tween on the node (complete: jump to the end and call onComplete). Returns how many.
    static int Kill(Node* n, bool complete = false);
    static bool IsTweening(const Node* n);
    static std::size_t ActiveCount(Runtime& rt);

    TweenPtr SetEase(Ease e);
    TweenPtr SetDelay(double seconds);
    // loops: number of passes (-1: forever). Yoyo runs every other pass backwards.
    TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenPtr OnComplete(Action<> a);
    void Kill(bool complete = false);
    bool IsActive() const { return alive_; }
    Node* target() const { return node_.Get(); }

    // The runtime's tween list (installed as a frame hook on first use).
    struct Runner {
        std::vector<TweenPtr> active;
        bool installed = false;
        std::uint32_t seq = 0;
        void Update(Runtime& rt);
    };

    enum class Kind { Move, LocalMove, Scale, Rotate, Color, GraphicAlpha, GroupAlpha, ShakePos, ShakeScale,
                      ShakeRot, Value, Delay };
    Tween(Kind kind, Node* n, double seconds);

private:
    static TweenPtr Make(Kind kind, Node* n, double seconds);
    bool TargetAlive() const;
    void Capture();
    void Apply(float t);
    void Finish(bool callBack);
    void Step(double now);
    Vec2 ShakeOffset(float t) const;

    Kind kind_;
    Ref<Node> node_;
    Ref<Graphic> graphic_;
    Ref<CanvasGroup> group_;
    double duration_;
    double createdAt_ = 0;
    double startAt_ = 0;
    Ease ease_ = Ease::Linear;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    bool alive_ = false;
    bool started_ = false;
    float from_[4] = {0, 0, 0, 0};
    float to_[4] = {0, 0, 0, 0};
    float strength_ = 0;
    int vibrato_ = 10;
    std::uint32_t seed_ = 0;
    Action<> onComplete_;
    Action<float> onValue_;
};
}  // namespace eng
