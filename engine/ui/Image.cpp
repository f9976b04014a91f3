/*
 * Draws a sprite or, when there is none, a shape, both limited by the fill. LoadProperties sets up
 * shape, fill and sprite in that order; Draw reads them on each call, leaves early when nothing
 * would show, and passes the rectangle to the painter. A sprite gets one final colour, while a
 * shape keeps its own colours in the style with the modulation beside them.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/ui/UiJson.h"

namespace eng {
void Image::SetFillAmount(float amount) { fill.amount = std::clamp(amount, 0.f, 1.f); }

void Image::SetSprite(const std::string& path) {
    // The path is kept even if loading fails: spritePath still tells what was asked for, while the
    // null sprite makes Draw use the shape.
    spritePath_ = path;
    sprite = nullptr;
    if (path.empty()) return;
    sprite = Runtime::Current().resources().LoadSprite(path);
    if (!sprite) Log("image: picture " + path + " not found" + (node() ? " (node " + node()->name + ")" : ""));
}

void Image::SetNativeSize() {
    if (!sprite || !node()) return;
    Node* n = node();
    // Only the stretch-free part of the size is ours to set.
    Vec2 stretch = n->Size() - n->rect.sizeDelta;
    // With a width of 300 and a sizeDelta of 100, the stretch is 200, so a 256-pixel sprite needs
    // a sizeDelta of 56.
    n->rect.sizeDelta = {sprite->width - stretch.x, sprite->height - stretch.y};
}

void Image::Draw(Painter& painter, const DrawArgs& args) {
    Color mod = Modulation(args);
    if (mod.a <= 0) return;
    UiRect r = LocalRect();
    if (r.w <= 0 || r.h <= 0) return;
    if (fill.method != FillMethod::None && fill.amount <= 0) return;
    if (sprite) {
        Color c = FinalColor(args);
        if (c.a <= 0) return;
        if (preserveAspect && sprite->width > 0 && sprite->height > 0) {
            float aspect = static_cast<float>(sprite->width) / sprite->height;
            float w = r.w, h = r.h;
            // A rectangle wider than the sprite keeps its height: 200 x 100 with a square sprite
            // becomes 100 x 100, moved right by 50 to stay centred.
            if (w / h > aspect)
                w = h * aspect;
            else
                h = w / aspect;
            r = {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
        }
        painter.DrawSprite(args.transform, sprite, r, c, fill);
        return;
    }
    // A transparent fill colour alone is no reason to skip, since the outline may still be
    // visible.
    if (color.a <= 0 && (shape.outlineWidth <= 0 || shape.outlineColor.a <= 0)) return;
    ShapeStyle s = shape;
    s.color = color;
    // Fill colour in the high half and outline in the low half, so a change in either delays
    // baking. The modulation is left out: fading a group or pressing a button does not unsettle
    // the shape.
    s.bake = ColorsSettled(static_cast<std::uint64_t>(PackRgba(color)) << 32 | PackRgba(shape.outlineColor));
    painter.DrawShape(args.transform, s, r, mod, fill);
}

namespace {
FillMethod ParseFillMethod(const std::string& s, FillMethod def) {
    if (s == "none") return FillMethod::None;
    if (s == "horizontal") return FillMethod::Horizontal;
    if (s == "vertical") return FillMethod::Vertical;
    if (s == "radial360" || s == "radial") return FillMethod::Radial360;
    return def;
}
FillOrigin ParseOrigin(const std::string& s, FillOrigin def) {
    if (s == "left") return FillOrigin::Left;
    if (s == "right") return FillOrigin::Right;
    if (s == "bottom") return FillOrigin::Bottom;
    if (s == "top") return FillOrigin::Top;
    return def;
}
}  // namespace

void Image::LoadProperties(const Json& props) {
    Graphic::LoadProperties(props);
    std::string kind = LowerAscii(JsonString(props, "shape", "rect"));
    if (kind == "rounded" || kind == "roundedrect")
        shape.kind = ShapeKind::RoundedRect;
    else if (kind == "circle" || kind == "ellipse")
        shape.kind = ShapeKind::Ellipse;
    else
        shape.kind = ShapeKind::Rect;
    shape.radius = JsonFloatIn(props, "radius", shape.kind == ShapeKind::RoundedRect ? 16.f : 0.f, 0, 4096);
    // A radius alone rounds a rectangle, so a radius of 12 with no shape named gives a rounded
    // one.
    if (shape.kind == ShapeKind::Rect && shape.radius > 0) shape.kind = ShapeKind::RoundedRect;
    if (auto it = props.find("gradient"); it != props.end() && it->is_object()) {
        shape.gradient =
            LowerAscii(JsonString(*it, "dir", "vertical")) == "horizontal" ? GradientDir::Horizontal : GradientDir::Vertical;
        shape.from = JsonColor(*it, "from", shape.from);
        shape.to = JsonColor(*it, "to", shape.to);
    }
    if (auto it = props.find("outline"); it != props.end() && it->is_object()) {
        shape.outlineWidth = JsonFloatIn(*it, "width", 3, 0, 256);
        shape.outlineColor = JsonColor(*it, "color", shape.outlineColor);
    }
    fill.method = ParseFillMethod(LowerAscii(JsonString(props, "fillMethod", "")), fill.method);
    // The default origin depends on the fill method, which therefore has to be read first.
    fill.origin = ParseOrigin(LowerAscii(JsonString(props, "fillOrigin", "")),
                              fill.method == FillMethod::Vertical    ? FillOrigin::Bottom
                              : fill.method == FillMethod::Radial360 ? FillOrigin::Top
                                                                     : FillOrigin::Left);
    fill.clockwise = JsonBool(props, "fillClockwise", fill.clockwise);
    SetFillAmount(JsonFloat(props, "fillAmount", fill.amount));
    preserveAspect = JsonBool(props, "preserveAspect", preserveAspect);
    std::string path = JsonString(props, "sprite", "");
    if (!path.empty()) {
        SetSprite(path);
        // Sizing needs the loaded sprite; if loading failed, the node keeps its size.
        if (JsonBool(props, "nativeSize", false)) SetNativeSize();
    }
}
}  // namespace eng
