#pragma once
#include "engine/Component.h"

namespace eng {
// Clips what is drawn under the node (and where the pointer reaches it) to the node's rectangle,
// taken axis-aligned on screen. Scroll lists use it.
class RectMask : public Component {
public:
    RectMask() : Component(DrawKind::RectMask) {}
};
}  // namespace eng
