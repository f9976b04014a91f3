/*
 * Supplies what graphics share: the rectangle around the pivot, the default hit test on it, and
 * colours mixed with the draw arguments. ColorsSettled alone keeps state between calls.
 */
#include "engine/ui/Graphic.h"

#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/ui/UiJson.h"

namespace eng {
UiRect Graphic::LocalRect() const {
    Node* n = node();
    if (!n) return {};
    Vec2 size = n->Size();
    // With the pivot as origin, a 100 x 40 node with pivot (0.5, 0) spans x -50..50 and y 0..40.
    return {-n->rect.pivot.x * size.x, -n->rect.pivot.y * size.y, size.x, size.y};
}

bool Graphic::HitTest(Vec2 local) const { return LocalRect().Contains(local); }

Color Graphic::FinalColor(const DrawArgs& args) const {
    Color c = Multiply(color, args.tint);
    c.a *= args.alpha;
    return c;
}

Color Graphic::Modulation(const DrawArgs& args) {
    Color m = args.tint;
    m.a *= args.alpha;
    return m;
}

// The first signature counts as settled at once. A change at frame 100 gives false until frame
// 110, and a further change restarts the wait.
bool Graphic::ColorsSettled(std::uint64_t signature) {
    constexpr std::uint64_t kSettleFrames = 10;
    std::uint64_t frame = node() ? node()->runtime().clock.frameCount : 0;
    if (!seen_) {
        seen_ = true;
        lastSignature_ = signature;
    } else if (signature != lastSignature_) {
        lastSignature_ = signature;
        changedFrame_ = frame;
        changed_ = true;
    }
    return !changed_ || frame - changedFrame_ >= kSettleFrames;
}

void Graphic::LoadProperties(const Json& props) {
    color = JsonColor(props, "color", color);
    raycastTarget = JsonBool(props, "raycastTarget", raycastTarget);
}
}  // namespace eng
