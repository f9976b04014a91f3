#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/ui/Painter.h"
#include "engine/ui/UiJson.h"

struct SDL_Surface;

namespace eng {
// One rasterised shape, in pixels: the whole shape (gradient or plain) or only its outline ring, in the
// tint colour (white when the renderer tints per draw).
struct ShapeRasterKey {
    ShapeKind kind = ShapeKind::Rect;
    int width = 0, height = 0;
    int radius = 0;     // pixels
    int ring = 0;       // >0: only the outline ring of this width
    GradientDir gradient = GradientDir::None;
    std::uint32_t from = 0xFFFFFFFFu, to = 0xFFFFFFFFu;  // RGBA8
    std::uint32_t tint = 0xFFFFFFFFu;                     // multiplies every pixel (a baked colour)
    bool operator==(const ShapeRasterKey&) const = default;
    std::size_t Hash() const;
};

// An anti-aliased ARGB8888 surface of the shape (straight alpha); opaque says every pixel is solid.
SDL_Surface* RasterShape(const ShapeRasterKey& key, bool* opaque = nullptr);
}  // namespace eng
