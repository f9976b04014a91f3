#pragma once
#include <string>

#include "engine/Sprite.h"
#include "engine/ui/Graphic.h"

namespace eng {
// A picture stretched over the node's rectangle, or a drawn shape when it has no picture: rectangle,
// rounded rectangle, ellipse, optionally with a two-colour gradient and an outline. Colour tints either;
// a fill amount shows part of it (progress bars, the power meter).
class Image : public Graphic {
public:
    SpritePtr sprite;
    ShapeStyle shape;
    FillSpec fill;
    bool preserveAspect = false;

    float fillAmount() const { return fill.amount; }
    void SetFillAmount(float amount);
    // Loads the picture at a resource path ("Pictures/Ball/b1"); an empty or missing path leaves the shape.
    void SetSprite(const std::string& path);
    const std::string& spritePath() const { return spritePath_; }
    // Sizes the node to the picture's pixels.
    void SetNativeSize();

    void Draw(Painter& painter, const DrawArgs& args) override;
    void LoadProperties(const Json& props) override;
    std::shared_ptr<Component> Clone() const override { return CloneAs<Image>(); }

private:
    std::string spritePath_;
};
}  // namespace eng
