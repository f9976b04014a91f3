#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/ShapeRaster.h"
#include "engine/render/SoftBlend.h"

using namespace eng;

namespace {
soft::Pixels Raster(const ShapeRasterKey& key) {
    SDL_Surface* s = RasterShape(key);
    EXPECT_NE(s, nullptr);
    SDL_LockSurface(s);
    soft::Pixels p(s->pixels, s->w, s->h, s->pitch);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return p;
}
}  // namespace

// A scaled row skips the samples that see only transparent ends and fills those that see only one-coloured
// middles; both must leave exactly what sampling every pixel leaves (a row measured as "all of it,
// nothing known" takes the sampling path everywhere).
TEST(SoftBlend, ScaledRowsDrawTheSameWithAndWithoutTheirMeasures) {
    ShapeRasterKey rounded{ShapeKind::RoundedRect, 90, 40, 14};
    rounded.gradient = GradientDir::Vertical, rounded.from = 0x7EE86BFFu, rounded.to = 0x2FA52AFFu;
    ShapeRasterKey circle{ShapeKind::Ellipse, 51, 51};
    ShapeRasterKey ring{ShapeKind::RoundedRect, 64, 64, 20, 5};
    ShapeRasterKey bar{ShapeKind::Rect, 33, 9};
    bar.gradient = GradientDir::Horizontal, bar.from = 0xFF0000FFu, bar.to = 0x0000FFFFu;
    const soft::Rgba8 mods[] = {{}, {200, 120, 40, 255}, {255, 255, 255, 128}, {90, 200, 255, 30}};
    int sampledRows = 0;
    for (const ShapeRasterKey& key : {rounded, circle, ring, bar}) {
        soft::Pixels src = Raster(key);
        for (int dw : {src.width / 2, src.width - 3, src.width + 7, src.width * 2 + 1}) {
            const int dh = src.height * dw / src.width + 1;
            std::vector<int> left(dw), right(dw), fx(dw);
            for (int i = 0; i < dw; ++i) {
                float p = std::clamp((i + 0.5f) * src.width / dw - 0.5f, 0.f, src.width - 1.f);
                left[i] = static_cast<int>(p), right[i] = std::min(left[i] + 1, src.width - 1);
                fx[i] = static_cast<int>((p - left[i]) * 256);
            }
            const soft::RowSpan unknown{0, src.width, 0, 0, false, 0};
            for (const soft::Rgba8& mod : mods)
                for (bool blend : {true, false})
                    for (int y = 0; y < dh; ++y) {
                        float p = std::clamp((y + 0.5f) * src.height / dh - 0.5f, 0.f, src.height - 1.f);
                        const int y0 = static_cast<int>(p), y1 = std::min(y0 + 1, src.height - 1);
                        const int fy = static_cast<int>((p - y0) * 256);
                        std::vector<std::uint32_t> fast(dw), slow(dw);
                        for (int i = 0; i < dw; ++i) fast[i] = slow[i] = 0x80102030u + 0x01030507u * i;
                        soft::ScaleRow(fast.data(), src.Row(y0), src.Row(y1), src.rows[y0], src.rows[y1], fy,
                                       left.data(), right.data(), fx.data(), dw, mod, blend);
                        soft::ScaleRow(slow.data(), src.Row(y0), src.Row(y1), unknown, unknown, fy, left.data(),
                                       right.data(), fx.data(), dw, mod, blend);
                        ASSERT_EQ(fast, slow) << "shape " << int(key.kind) << " width " << dw << " row " << y
                                              << " alpha " << int(mod.a) << " blend " << blend;
                        ++sampledRows;
                    }
        }
    }
    EXPECT_GT(sampledRows, 1000);
}

// Rows are blended several pixels at a time with a one-pixel loop for the rest: both must agree on every
// pixel, for plain, tinted and faded copies and colour fills, whatever the row's length.
TEST(SoftBlend, WideAndSinglePixelBlendsAgree) {
    std::vector<std::uint32_t> src(37), base(37);
    std::uint32_t x = 12345;
    for (std::size_t i = 0; i < src.size(); ++i) {
        x = x * 1664525u + 1013904223u;
        src[i] = x;
        x = x * 1664525u + 1013904223u;
        base[i] = x;
    }
    src[3] |= 0xFF000000u, src[4] &= 0x00FFFFFFu;  // an opaque and a transparent pixel among the rest
    const soft::Rgba8 mods[] = {{}, {200, 120, 40, 255}, {255, 255, 255, 128}, {90, 200, 255, 30}};
    for (const soft::Rgba8& mod : mods)
        for (int n : {1, 3, 4, 5, 8, 13, 37}) {
            std::vector<std::uint32_t> wide = base, single = base;
            soft::CopyRow(wide.data(), src.data(), n, mod, true);
            for (int i = 0; i < n; ++i) soft::CopyRow(single.data() + i, src.data() + i, 1, mod, true);
            ASSERT_EQ(wide, single) << "copy of " << n << " alpha " << int(mod.a);
            wide = single = base;
            soft::FillRow(wide.data(), n, {mod.r, mod.g, mod.b, static_cast<std::uint8_t>(mod.a / 2 + 1)});
            for (int i = 0; i < n; ++i)
                soft::FillRow(single.data() + i, 1, {mod.r, mod.g, mod.b, static_cast<std::uint8_t>(mod.a / 2 + 1)});
            ASSERT_EQ(wide, single) << "fill of " << n << " alpha " << int(mod.a);
        }
}
