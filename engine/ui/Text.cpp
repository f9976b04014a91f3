/*
 * Copies a label's settings into a TextStyle for the painter and reads those settings from JSON.
 * Draw leaves early when nothing would show, fades the effect colours in its local style so the
 * stored ones stay unchanged, and passes the result on with the node's rectangle. LoadProperties
 * uses the current values as defaults, so absent keys mostly change nothing.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/Json.h"
#include "engine/ui/UiJson.h"

namespace eng {
void Text::Draw(Painter& painter, const DrawArgs& args) {
    if (text.empty() || fontSize <= 0) return;
    Color mod = Modulation(args);
    if (mod.a <= 0 || color.a <= 0) return;
    TextStyle s;
    s.text = text;
    s.color = color;
    s.fontSize = fontSize;
    s.align = align;
    s.valign = valign;
    s.wrap = wrap;
    s.fit = fit;
    s.outlineWidth = outlineWidth;
    s.outlineColor = outlineColor;
    s.shadow = shadow;
    s.shadowColor = shadowColor;
    s.shadowOffset = shadowOffset;
    // Outline and shadow fade with the text.
    s.outlineColor.a *= color.a;
    s.shadowColor.a *= color.a;
    // Shifts bind tighter than ^, so each packed colour is moved first and then mixed into one
    // value. It is built from the members, before the fade above.
    std::uint64_t sig = static_cast<std::uint64_t>(PackRgba(color)) << 32 ^
                        static_cast<std::uint64_t>(PackRgba(outlineColor)) << 16 ^ PackRgba(shadowColor);
    s.bake = ColorsSettled(sig);
    painter.DrawText(args.transform, s, LocalRect(), mod);
}

void Text::LoadProperties(const Json& props) {
    Graphic::LoadProperties(props);
    if (auto it = props.find("text"); it != props.end()) {
        // Strings and whole numbers are taken, so 5 becomes "5"; a value of another type keeps the
        // old text.
        if (it->is_string())
            text = it->get<std::string>();
        else if (it->is_number_integer())
            text = std::to_string(it->get<long long>());
    }
    fontSize = JsonFloatIn(props, "fontSize", fontSize, 1, kMaxFontSize);
    std::string a = LowerAscii(JsonString(props, "align", ""));
    // An unknown or missing word matches none of these tests and keeps the current alignment.
    if (a == "left") align = HAlign::Left;
    if (a == "center" || a == "centre") align = HAlign::Center;
    if (a == "right") align = HAlign::Right;
    std::string v = LowerAscii(JsonString(props, "valign", ""));
    if (v == "top") valign = VAlign::Top;
    if (v == "middle" || v == "center" || v == "centre") valign = VAlign::Middle;
    if (v == "bottom") valign = VAlign::Bottom;
    wrap = JsonBool(props, "wrap", wrap);
    fit = JsonBool(props, "fit", fit);
    if (auto it = props.find("outline"); it != props.end() && it->is_object()) {
        // The default here is 2, not the current width, so an empty "outline" object already
        // switches the outline on.
        outlineWidth = JsonFloatIn(*it, "width", 2, 0, 32);
        outlineColor = JsonColor(*it, "color", outlineColor);
    }
    if (auto it = props.find("shadow"); it != props.end() && it->is_object()) {
        shadow = true;
        shadowColor = JsonColor(*it, "color", shadowColor);
        shadowOffset = JsonVec2In(*it, "offset", shadowOffset, -256, 256);
    }
}
}  // namespace eng
