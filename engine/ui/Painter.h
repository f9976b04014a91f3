#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Sprite.h"

namespace eng {
// A rectangle in a node's local units: (x, y) is its lower-left corner, y up.
struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

enum class ShapeKind { Rect, RoundedRect, Ellipse };
enum class GradientDir { None, Vertical, Horizontal };

// A drawn shape: the renderer rasterises it once per size (anti-aliased). Colours that have settled
// (bake) go into the raster, so an ordinary frame only copies it; changing ones are tinted per draw.
struct ShapeStyle {
    ShapeKind kind = ShapeKind::Rect;
    Color color{1, 1, 1, 1};                // fill colour (multiplies the gradient)
    float radius = 0;                       // corner radius of a rounded rectangle, local units
    GradientDir gradient = GradientDir::None;
    Color from{1, 1, 1, 1}, to{1, 1, 1, 1};  // vertical: top to bottom; horizontal: left to right
    float outlineWidth = 0;                 // 0: no outline
    Color outlineColor{0, 0, 0, 1};         // not faded by the fill colour's alpha: outline-only frames work
    bool bake = false;                      // the colours are settled: raster them in
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
enum class FillOrigin { Left, Right, Bottom, Top };

// How much of an image is shown (progress bars, meters).
struct FillSpec {
    FillMethod method = FillMethod::None;
    float amount = 1;
    FillOrigin origin = FillOrigin::Left;
    bool clockwise = true;  // radial only
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    std::string text;
    Color color{1, 1, 1, 1};
    float fontSize = 32;
    HAlign align = HAlign::Center;
    VAlign valign = VAlign::Middle;
    bool wrap = false;  // wrap at the rectangle's width (new lines always break)
    bool fit = true;    // shrink to fit the rectangle, never grow
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 1};
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    Vec2 shadowOffset{2, -2};
    bool bake = false;  // the colours are settled: render the glyphs in them
};

struct PaintVertex {
    Vec2 pos;  // local units
    Color color;
    Vec2 uv;   // 0..1 over the texture
};

// What a graphic is drawn with: its node's local-to-canvas transform (origin at the pivot), the opacity
// of the canvas groups above it and the press tint of a button on its node.
struct DrawArgs {
    Affine transform;
    float alpha = 1;
    Color tint{1, 1, 1, 1};
};

// The drawing surface graphics talk to; the renderer implements it over SDL_Renderer. Shapes and texts
// carry their own colours in their style; mod is the press tint and group opacity over them. A sprite's
// colour arrives final.
class Painter {
public:
    virtual ~Painter() = default;
    virtual void DrawShape(const Affine& m, const ShapeStyle& style, UiRect r, Color mod, const FillSpec& fill) = 0;
    virtual void DrawSprite(const Affine& m, const SpritePtr& sprite, UiRect r, Color color, const FillSpec& fill) = 0;
    virtual void DrawText(const Affine& m, const TextStyle& style, UiRect r, Color mod) = 0;
    // Custom meshes (masks, circles): triangles by index over the vertices, textured when sprite is set.
    virtual void DrawMesh(const Affine& m, const std::vector<PaintVertex>& vertices, const std::vector<int>& indices,
                          const SpritePtr& sprite) = 0;
};
}  // namespace eng
