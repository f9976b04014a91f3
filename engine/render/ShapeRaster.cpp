#include "engine/render/ShapeRaster.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/SoftBlend.h"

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

// What decides a shape's pixels, worked out once.
struct Shader {
    const ShapeRasterKey& k;
    Color from, to;
    bool gradient, horizontal, vertical;
    // Only a rectangle without a ring covers every pixel fully; the rest needs the distance per pixel.
    bool fullRect;

    explicit Shader(const ShapeRasterKey& key)
        : k(key),
          from(Multiply(key.ring > 0 ? Color{1, 1, 1, 1} : Unpack(key.from), Unpack(key.tint))),
          to(Multiply(key.ring > 0 ? Color{1, 1, 1, 1} : Unpack(key.to), Unpack(key.tint))),
          gradient(key.ring == 0 && key.gradient != GradientDir::None && key.from != key.to),
          horizontal(gradient && key.gradient == GradientDir::Horizontal),
          vertical(gradient && key.gradient == GradientDir::Vertical),
          fullRect(key.kind == ShapeKind::Rect && key.ring == 0) {}

    static Color Mix(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    Color RowColor(int y) const { return vertical ? Mix(from, to, (y + 0.5f) / k.height) : from; }
    Color ColorAt(Color rowColor, int x) const { return horizontal ? Mix(from, to, (x + 0.5f) / k.width) : rowColor; }
    // How much of pixel (x, y) the shape covers, 0 to 1.
    float Cover(int x, int y) const {
        if (fullRect) return 1;
        float d = Distance(k, x + 0.5f, y + 0.5f);
        float cover = Coverage(d);
        if (k.ring > 0) cover -= Coverage(d + static_cast<float>(k.ring));
        return cover;
    }
    static std::uint32_t Put(Color c, float cover) {
        // Rounded to nearest (the value is never negative, so adding a half and cutting is the same).
        auto b = [](float f) { return static_cast<std::uint32_t>(std::clamp(f, 0.f, 1.f) * 255.f + 0.5f); };
        return b(c.a * cover) << 24 | b(c.r) << 16 | b(c.g) << 8 | b(c.b);
    }
};
}  // namespace

std::uint32_t ShapePixel(const ShapeRasterKey& key, int x, int y) {
    Shader sh(key);
    return Shader::Put(sh.ColorAt(sh.RowColor(y), x), sh.Cover(x, y));
}

std::unique_ptr<soft::Pixels> RasterShape(const ShapeRasterKey& k) {
    if (k.width <= 0 || k.height <= 0) return nullptr;
    auto out = std::make_unique<soft::Pixels>(k.width, k.height);
    const Shader sh(k);
    const int w = k.width, h = k.height;
    // A pixel's cover depends on where it is only through its distances from the middle column and the
    // middle row, so the left half mirrors the right one [half, w) and the bottom rows mirror the top
    // ones. Along the right half the distance to the edge never shrinks (for a rectangle, a rounded one
    // or a circle; an ellipse's estimate need not), so the covers are: a run inside (all covered; for a
    // ring, all inside the hole), the edge, a run outside. Both runs are found by bisection on the cover
    // itself, so every cover stored is the one Cover gives.
    const int half = w / 2;
    const bool monotone = k.kind != ShapeKind::Ellipse || std::fabs(k.width * 0.5f - k.height * 0.5f) < 0.5f;
    std::vector<float> cover(static_cast<std::size_t>(w));
    auto coverRow = [&](int y) {
        if (sh.fullRect) {
            std::fill(cover.begin(), cover.end(), 1.f);
            return;
        }
        if (!monotone) {
            // An ellipse's distance estimate d = k0 (k0 - 1) / k1 need not grow along the row, but it is
            // bounded: k1 <= k0 / m (m the smaller half axis), so d <= -(1 - k0) m inside and
            // d >= (k0 - 1) m outside. Where those bounds leave two pixels to spare the cover is surely
            // full (or, for a ring, surely in its hole) or surely none; only the band between them (and a
            // pixel more each side, for rounding) is worked out pixel by pixel.
            const float hx = k.width * 0.5f, hy = k.height * 0.5f, m = std::min(hx, hy);
            int a = half, z = w;
            if (m >= 8) {
                const float py = std::fabs((y + 0.5f) - hy) / hy, v2 = py * py;
                const float tin = 1 - (static_cast<float>(k.ring) + 2) / m, tout = 1 + 2.5f / m;
                if (tin > 0 && tin * tin > v2) {
                    const float xin = hx * std::sqrt(tin * tin - v2);
                    a = std::clamp(static_cast<int>(std::floor(hx + xin - 1.5f)) + 1, half, w);
                }
                z = tout * tout <= v2 ? a
                                      : std::clamp(static_cast<int>(std::ceil(hx + hx * std::sqrt(tout * tout - v2) + 0.5f)), a, w);
            }
            std::fill(cover.begin() + half, cover.begin() + a, k.ring > 0 ? 0.f : 1.f);
            for (int x = a; x < z; ++x) cover[x] = sh.Cover(x, y);
            std::fill(cover.begin() + z, cover.end(), 0.f);
        } else {
            // The first x of [from, w) for which `past` holds (it holds for all after that one).
            auto first = [&](int from, auto&& past) {
                int lo = from, hi = w;
                while (lo < hi) {
                    const int mid = lo + (hi - lo) / 2;
                    if (past(mid))
                        hi = mid;
                    else
                        lo = mid + 1;
                }
                return lo;
            };
            auto distance = [&](int x) { return Distance(k, x + 0.5f, y + 0.5f); };
            // Inside: wholly covered, or for a ring wholly within its hole (the cover is then exactly 0).
            const float ring = static_cast<float>(k.ring);
            const int a = first(half, [&](int x) {
                return k.ring > 0 ? Coverage(distance(x) + ring) < 1.f : Coverage(distance(x)) < 1.f;
            });
            const int z = first(a, [&](int x) { return Coverage(distance(x)) <= 0.f; });
            std::fill(cover.begin() + half, cover.begin() + a, k.ring > 0 ? 0.f : 1.f);
            for (int x = a; x < z; ++x) cover[x] = sh.Cover(x, y);
            std::fill(cover.begin() + z, cover.end(), 0.f);
        }
        for (int x = 0; x < half; ++x) cover[x] = cover[w - 1 - x];
    };
    bool solid = true;
    auto emit = [&](int y) {
        std::uint32_t* row = out->MutableRow(y);
        const Color rowColor = sh.RowColor(y);
        const std::uint32_t full = Shader::Put(rowColor, 1);
        if (sh.fullRect && !sh.horizontal) {
            std::fill(row, row + w, full);
        } else if (sh.horizontal) {
            for (int x = 0; x < w; ++x) row[x] = Shader::Put(sh.ColorAt(rowColor, x), cover[x]);
        } else {
            const std::uint32_t none = Shader::Put(rowColor, 0);
            for (int x = 0; x < w; ++x)
                row[x] = cover[x] >= 1.f ? full : cover[x] <= 0.f ? none : Shader::Put(rowColor, cover[x]);
        }
        out->MeasureRow(y);
        const soft::RowSpan& span = out->rows[y];
        solid = solid && span.opaqueFirst == 0 && span.opaqueLast == w;
    };
    for (int y = 0; y < (h + 1) / 2; ++y) {
        if (!(sh.fullRect && !sh.horizontal)) coverRow(y);
        emit(y);
        if (h - 1 - y != y) emit(h - 1 - y);
    }
    out->Measured();
    out->opaque = solid;
    return out;
}
}  // namespace eng
