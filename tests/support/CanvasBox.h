#pragma once
#include <algorithm>

#include "engine/Node.h"

namespace test {
// A node's rectangle in canvas units (origin at the canvas centre, y up), for layout checks.
struct CanvasBox {
    float left, bottom, right, top;
    bool Overlaps(const CanvasBox& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
    // Whether o lies inside this box shrunk by margin on every side.
    bool Holds(const CanvasBox& o, float margin = 0) const {
        return o.left >= left + margin && o.right <= right - margin && o.bottom >= bottom + margin &&
               o.top <= top - margin;
    }
    static CanvasBox Of(const eng::Node& n) {
        const eng::Vec2 size = n.Size(), pivot = n.rect.pivot;
        const eng::Affine m = n.LocalToCanvas();
        const eng::Vec2 a = m.Apply({-pivot.x * size.x, -pivot.y * size.y});
        const eng::Vec2 b = m.Apply({(1 - pivot.x) * size.x, (1 - pivot.y) * size.y});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
};
}  // namespace test
