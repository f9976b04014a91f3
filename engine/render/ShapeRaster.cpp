#include "engine/render/ShapeRaster.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace eng {
std::size_t ShapeRasterKey::Hash() const {
    std::size_t h = static_cast<std::size_t>(kind);
    for (std::size_t v : {std::size_t(width), std::size_t(height), std::size_t(radius), std::size_t(ring),
                          std::size_t(gradient), std::size_t(from), std::size_t(to), std::size_t(tint)})
        h = h * 1000003u ^ v;
    return h;
}

namespace {
// Signed distance (pixels, negative inside) of a pixel centre to the shape's edge.
float Distance(const ShapeRasterKey& k, float px, float py) {
    float hx = k.width * 0.5f, hy = k.height * 0.5f;
    float x = std::fabs(px - hx), y = std::fabs(py - hy);
    if (k.kind == ShapeKind::Ellipse) {
        if (std::fabs(hx - hy) < 0.5f) return std::sqrt(x * x + y * y) - std::min(hx, hy);
        float k0 = std::sqrt((x / hx) * (x / hx) + (y / hy) * (y / hy));
        float k1 = std::sqrt((x / (hx * hx)) * (x / (hx * hx)) + (y / (hy * hy)) * (y / (hy * hy)));
        return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(hx, hy);
    }
    float r = k.kind == ShapeKind::RoundedRect ? std::min<float>(k.radius, std::min(hx, hy)) : 0.f;
    float qx = x - (hx - r), qy = y - (hy - r);
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

float Coverage(float d) { return std::clamp(0.5f - d, 0.f, 1.f); }

Color Unpack(std::uint32_t v) {
    return {(v >> 24 & 255) / 255.f, (v >> 16 & 255) / 255.f, (v >> 8 & 255) / 255.f, (v & 255) / 255.f};
}
}  // namespace

SDL_Surface* RasterShape(const ShapeRasterKey& k, bool* opaque) {
    if (k.width <= 0 || k.height <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, k.width, k.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    Color tint = Unpack(k.tint);
    Color from = Multiply(k.ring > 0 ? Color{1, 1, 1, 1} : Unpack(k.from), tint);
    Color to = Multiply(k.ring > 0 ? Color{1, 1, 1, 1} : Unpack(k.to), tint);
    bool gradient = k.ring == 0 && k.gradient != GradientDir::None && k.from != k.to;
    bool solid = true;
    // Only a rectangle without a ring covers every pixel fully; the rest needs the distance per pixel.
    bool fullRect = k.kind == ShapeKind::Rect && k.ring == 0;
    auto* base = static_cast<std::uint8_t*>(s->pixels);
    auto put = [](Color c, float cover) {
        // Rounded to nearest (the value is never negative, so adding a half and cutting is the same).
        auto b = [](float f) { return static_cast<std::uint32_t>(std::clamp(f, 0.f, 1.f) * 255.f + 0.5f); };
        return b(c.a * cover) << 24 | b(c.r) << 16 | b(c.g) << 8 | b(c.b);
    };
    for (int y = 0; y < k.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::size_t>(y) * s->pitch);
        float py = y + 0.5f;
        Color rowColor = from;
        if (gradient && k.gradient == GradientDir::Vertical) {
            float t = py / k.height;
            rowColor = {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                        from.a + (to.a - from.a) * t};
        }
        const bool horizontal = gradient && k.gradient == GradientDir::Horizontal;
        // A row of one colour where the shape covers it fully: worked out once per row.
        const std::uint32_t full = put(rowColor, 1);
        if (fullRect && !horizontal) {
            std::fill(row, row + k.width, full);
            if ((full >> 24) != 255) solid = false;
            continue;
        }
        for (int x = 0; x < k.width; ++x) {
            float px = x + 0.5f;
            Color c = rowColor;
            if (gradient && k.gradient == GradientDir::Horizontal) {
                float t = px / k.width;
                c = {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                     from.a + (to.a - from.a) * t};
            }
            float cover = 1;
            if (!fullRect) {
                float d = Distance(k, px, py);
                cover = Coverage(d);
                if (k.ring > 0) cover -= Coverage(d + static_cast<float>(k.ring));
            }
            std::uint32_t v = !horizontal && cover >= 1 ? full : put(c, cover);
            if ((v >> 24) != 255) solid = false;
            row[x] = v;
        }
    }
    if (opaque) *opaque = solid;
    return s;
}
}  // namespace eng
