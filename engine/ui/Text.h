#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace eng {
// A line (or block) of bold text laid out in the node's rectangle. Catches no pointer unless told to,
// so a label never steals the tap of the button under it.
class Text : public Graphic {
public:
    // The largest font size a screen file may ask for (reference units).
    static constexpr float kMaxFontSize = 400;
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 32;
    HAlign align = HAlign::Center;
    VAlign valign = VAlign::Middle;
    bool wrap = false;
    bool fit = true;
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 1};
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    Vec2 shadowOffset{2, -2};

    void Draw(Painter& painter, const DrawArgs& args) override;
    void LoadProperties(const Json& props) override;
    std::shared_ptr<Component> Clone() const override { return CloneAs<Text>(); }
};
}  // namespace eng
