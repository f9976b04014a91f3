/*
 * Keeps a number within a range, shows it through the fill and handle nodes, and sets it from the
 * pointer. Pointer positions become a 0..1 fraction along the slider, then a value; Set is where
 * the value is limited, stored, shown and announced, in that order.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiJson.h"

namespace eng {
float Slider::normalizedValue() const {
    // An empty range would divide by zero. A reversed one works: min 10, max 0 and value 4 give -6
    // / -10 = 0.6.
    if (maxValue == minValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.f, 1.f)); }

void Slider::Set(float v, bool notify) {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    // Compared after clamping and rounding, so a drag that stays on the same whole number raises
    // no event.
    bool changed = v != value_;
    value_ = v;
    // Runs even when the value is unchanged, because the range or direction may have changed, as
    // in LoadProperties.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::UpdateVisuals() {
    if (!node()) return;
    // The lookup is repeated on later updates until it succeeds, so a child added after loading is
    // still found.
    if (!fillRect && !fillPath_.empty()) fillRect.Reset(node()->Find(fillPath_));
    if (!handleRect && !handlePath_.empty()) handleRect.Reset(node()->Find(handlePath_));
    float t = normalizedValue();
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    if (Node* f = fillRect.Get()) {
        auto* img = f->GetComponent<Image>();
        if (img && img->fill.method != FillMethod::None) {
            img->SetFillAmount(t);
        } else {
            float& lo = horizontal ? f->rect.anchorMin.x : f->rect.anchorMin.y;
            float& hi = horizontal ? f->rect.anchorMax.x : f->rect.anchorMax.y;
            // At t = 0.3 the anchors run from 0 to 0.3, or from 0.7 to 1 when reversed.
            if (reversed) {
                lo = 1 - t;
                hi = 1;
            } else {
                lo = 0;
                hi = t;
            }
        }
    }
    if (Node* h = handleRect.Get()) {
        float at = reversed ? 1 - t : t;
        if (horizontal)
            h->rect.anchorMin.x = h->rect.anchorMax.x = at;
        else
            h->rect.anchorMin.y = h->rect.anchorMax.y = at;
    }
}

void Slider::SetFromPointer(Vec2 canvas) {
    Node* n = node();
    if (!n || !IsInteractable()) return;
    Affine inv = n->LocalToCanvas();
    // A node scaled to zero has no inverse transform, so the pointer cannot be mapped into it.
    if (inv.a * inv.d - inv.b * inv.c == 0) return;
    Vec2 local = inv.Inverse().Apply(canvas);
    Vec2 size = n->Size();
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    float extent = horizontal ? size.x : size.y;
    if (extent <= 0) return;
    // Moves the origin from the pivot to the left or bottom edge: width 200, pivot 0.5 and local x
    // 50 give 150, so t is 0.75, or 0.25 for right to left.
    float from = horizontal ? local.x + n->rect.pivot.x * size.x : local.y + n->rect.pivot.y * size.y;
    float t = std::clamp(from / extent, 0.f, 1.f);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    SetFromPointer(e.canvas);
}

void Slider::OnDrag(const PointerEvent& e) {
    Selectable::OnDrag(e);
    SetFromPointer(e.canvas);
}

void Slider::LoadProperties(const Json& props) {
    Selectable::LoadProperties(props);
    minValue = JsonFloat(props, "min", minValue);
    maxValue = JsonFloat(props, "max", maxValue);
    wholeNumbers = JsonBool(props, "wholeNumbers", wholeNumbers);
    std::string d = LowerAscii(JsonString(props, "direction", ""));
    if (d == "lefttoright") direction = Direction::LeftToRight;
    if (d == "righttoleft") direction = Direction::RightToLeft;
    if (d == "bottomtotop") direction = Direction::BottomToTop;
    if (d == "toptobottom") direction = Direction::TopToBottom;
    fillPath_ = JsonString(props, "fill", fillPath_);
    handlePath_ = JsonString(props, "handle", handlePath_);
    // Comes last so that the value is limited by the range and rounding just read.
    SetValueWithoutNotify(JsonFloat(props, "value", value_));
}
}  // namespace eng
