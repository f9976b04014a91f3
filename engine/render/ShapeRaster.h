#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/ui/Painter.h"
#include "engine/ui/UiJson.h"

namespace eng {
namespace soft {
struct Pixels;
}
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

// The shape anti-aliased, in 32-bit ARGB (straight alpha), rows measured; `opaque` when every pixel is
// solid. Null for an empty size.
std::unique_ptr<soft::Pixels> RasterShape(const ShapeRasterKey& key);
// One pixel of it (x, y from the top left) worked out on its own: the definition RasterShape follows while
// skipping the work on the runs it knows are inside or outside the edge.
std::uint32_t ShapePixel(const ShapeRasterKey& key, int x, int y);
}  // namespace eng
