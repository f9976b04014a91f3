#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/JsonFwd.h"
#include "engine/Math.h"
#include "engine/ui/Painter.h"

namespace eng {
// Base of everything the renderer draws on a node: a colour, whether it catches the pointer, and Draw.
class Graphic : public Component {
public:
    Graphic() : Component(DrawKind::Graphic) {}
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    // Draws in the node's local space (origin at its pivot); args carry transform, opacity and tint.
    virtual void Draw(Painter& painter, const DrawArgs& args) = 0;
    // Whether a point in local units hits this graphic; by default anywhere in the node's rectangle.
    virtual bool HitTest(Vec2 local) const;
    // The node's rectangle in its local units.
    UiRect LocalRect() const;
    // The colour as drawn: colour x tint, alpha x group opacity.
    Color FinalColor(const DrawArgs& args) const;
    // Tint and group opacity alone.
    static Color Modulation(const DrawArgs& args);

    void LoadProperties(const Json& props) override;

protected:
    // Whether the colours summed up in signature have stayed the same for a few frames (so the
    // renderer may bake them in) rather than being animated.
    bool ColorsSettled(std::uint64_t signature);

private:
    std::uint64_t lastSignature_ = 0;
    std::uint64_t changedFrame_ = 0;
    bool seen_ = false;
    bool changed_ = false;
};
}  // namespace eng
