#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/ShapeRaster.h"
#include "engine/render/SoftBlend.h"

using namespace eng;

namespace {
const soft::Pixels& Raster(const ShapeRasterKey& key) {
    static std::vector<std::unique_ptr<soft::Pixels>> kept;
    kept.push_back(RasterShape(key));
    EXPECT_NE(kept.back(), nullptr);
    return *kept.back();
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
        const soft::Pixels& src = Raster(key);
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

// The raster walks each row by bisection and mirrors halves; every pixel must be the one worked out on its
// own, over rectangles, rounded ones, circles, ellipses and rings of every proportion, gradients and tints.
TEST(SoftBlend, ShapeRasterEqualsEachPixelWorkedOutAlone) {
    std::vector<ShapeRasterKey> keys;
    const int sizes[][2] = {{1, 1},   {2, 3},    {7, 7},     {8, 8},    {33, 9},
                            {9, 33},  {64, 40},  {101, 57},  {300, 62}, {250, 140}, {41, 200}};
    for (const auto& wh : sizes)
        for (ShapeKind kind : {ShapeKind::Rect, ShapeKind::RoundedRect, ShapeKind::Ellipse})
            for (int radius : {0, 3, 31, 200})
                for (int ring : {0, 1, 4, 40})
                    for (GradientDir dir : {GradientDir::None, GradientDir::Vertical, GradientDir::Horizontal}) {
                        if (kind != ShapeKind::RoundedRect && radius != 0) continue;
                        if (wh[0] * wh[1] > 20000 && kind != ShapeKind::Ellipse) continue;  // big: ellipses' bounds
                        ShapeRasterKey k{kind, wh[0], wh[1], radius, ring, dir};
                        if (dir != GradientDir::None) k.from = 0xFFE066FFu, k.to = 0x2A5CFF80u;
                        if (ring == 4) k.tint = 0x7A4A00C0u;
                        keys.push_back(k);
                    }
    int pixels = 0;
    for (const ShapeRasterKey& k : keys) {
        std::unique_ptr<soft::Pixels> p = RasterShape(k);
        ASSERT_NE(p, nullptr);
        bool solid = true;
        for (int y = 0; y < k.height; ++y) {
            for (int x = 0; x < k.width; ++x, ++pixels) {
                ASSERT_EQ(p->Row(y)[x], ShapePixel(k, x, y))
                    << "kind " << int(k.kind) << " " << k.width << "x" << k.height << " radius " << k.radius
                    << " ring " << k.ring << " gradient " << int(k.gradient) << " at " << x << "," << y;
                solid = solid && (p->Row(y)[x] >> 24) == 255;
            }
        }
        EXPECT_EQ(p->opaque, solid);
    }
    EXPECT_GT(pixels, 100000);
}

// Rows are measured eight pixels at a time where they can be; the measures must be those found one pixel
// at a time, whatever the lengths of the transparent ends, the opaque runs and the one-coloured stretches.
TEST(SoftBlend, RowMeasuresMatchOnePixelAtATime) {
    auto measured = [](const std::vector<std::uint32_t>& row) {
        soft::RowSpan s;
        const int w = static_cast<int>(row.size());
        int first = 0, last = w;
        while (first < last && (row[first] >> 24) == 0) ++first;
        while (last > first && (row[last - 1] >> 24) == 0) --last;
        s.first = first, s.last = last, s.opaqueFirst = s.opaqueLast = first;
        for (int x = first; x < last;) {
            int end = x;
            while (end < last && (row[end] >> 24) == 255) ++end;
            if (end - x > s.opaqueLast - s.opaqueFirst) s.opaqueFirst = x, s.opaqueLast = end;
            x = std::max(end, x + 1);
        }
        if (s.opaqueLast > s.opaqueFirst) {
            s.opaqueColor = row[s.opaqueFirst];
            s.opaqueUniform = true;
            for (int x = s.opaqueFirst; x < s.opaqueLast; ++x) s.opaqueUniform = s.opaqueUniform && row[x] == s.opaqueColor;
        }
        return s;
    };
    std::uint32_t seed = 99;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int trial = 0; trial < 4000; ++trial) {
        // Stretches of transparent, see-through, opaque of one colour and opaque of mixed colours.
        std::vector<std::uint32_t> row;
        const int stretches = 1 + static_cast<int>(next() % 6);
        for (int i = 0; i < stretches; ++i) {
            const int n = next() % 3 == 0 ? 1 + static_cast<int>(next() % 2) : static_cast<int>(next() % 23);
            const std::uint32_t kind = next() % 5, colour = next() & 0xFFFFFFu;
            for (int k = 0; k < n; ++k)
                row.push_back(kind == 0   ? colour
                              : kind == 1 ? (colour | (1 + next() % 254) << 24)
                              : kind == 2 ? (colour | 0xFF000000u)
                              : kind == 3 ? (next() | 0xFF000000u)
                                          : (colour | (k % 2 ? 0xFF000000u : 0x80000000u)));  // lone opaque pixels
        }
        if (row.empty()) continue;
        const soft::RowSpan want = measured(row), got = soft::MeasureRow(row.data(), static_cast<int>(row.size()));
        SCOPED_TRACE("trial " + std::to_string(trial));
        ASSERT_EQ(got.first, want.first);
        ASSERT_EQ(got.last, want.last);
        ASSERT_EQ(got.opaqueFirst, want.opaqueFirst);
        ASSERT_EQ(got.opaqueLast, want.opaqueLast);
        ASSERT_EQ(got.opaqueUniform, want.opaqueUniform);
        if (want.opaqueLast > want.opaqueFirst) {
            ASSERT_EQ(got.opaqueColor, want.opaqueColor);
        }
        // A picture known to be opaque measures its rows without looking at their alpha.
        std::vector<std::uint32_t> solid = row;
        for (std::uint32_t& p : solid) p |= 0xFF000000u;
        const soft::Pixels known(solid.data(), static_cast<int>(solid.size()), 1, static_cast<int>(solid.size()) * 4, true);
        const soft::RowSpan all = measured(solid), quick = known.rows[0];
        ASSERT_EQ(quick.opaqueFirst, all.opaqueFirst);
        ASSERT_EQ(quick.opaqueLast, all.opaqueLast);
        ASSERT_EQ(quick.first, all.first);
        ASSERT_EQ(quick.last, all.last);
        ASSERT_EQ(quick.opaqueUniform, all.opaqueUniform);
        ASSERT_EQ(quick.opaqueColor, all.opaqueColor);
    }
}

// Scaled rows are mixed four pixels at a time where they can be; every pixel must come out as it does drawn
// on its own, for see-through, opaque and transparent samples, tinted or faded, blended or stored, whatever
// the row's length and the taps' weights.
TEST(SoftBlend, ScaledRowsFourAtATimeMatchOneAtATime) {
    std::uint32_t seed = 7;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    const int w = 53;
    std::vector<std::uint32_t> row0(w), row1(w);
    for (int x = 0; x < w; ++x) {
        const std::uint32_t kind = next() % 3, alpha = kind == 0 ? 0 : kind == 1 ? 255 : next() % 256;
        row0[x] = (next() & 0xFFFFFFu) | alpha << 24;
        row1[x] = (next() & 0xFFFFFFu) | (x % 5 == 0 ? 0u : 255u) << 24;
    }
    const soft::RowSpan unknown{0, w, 0, 0, false, 0};
    const soft::Rgba8 mods[] = {{}, {200, 120, 40, 255}, {255, 255, 255, 128}, {90, 200, 255, 30}};
    for (int n : {1, 3, 4, 7, 8, 31, 90}) {
        std::vector<int> left(n), right(n), fx(n);
        for (int i = 0; i < n; ++i) {
            left[i] = std::min(w - 1, i * w / n);
            right[i] = std::min(w - 1, left[i] + 1);
            fx[i] = static_cast<int>(next() % 257);  // 0 and 256 included
        }
        for (const soft::Rgba8& mod : mods)
            for (bool blend : {true, false})
                for (int fy : {0, 77, 256}) {
                    std::vector<std::uint32_t> whole(n), single(n);
                    for (int i = 0; i < n; ++i) whole[i] = single[i] = next();
                    soft::ScaleRow(whole.data(), row0.data(), row1.data(), unknown, unknown, fy, left.data(),
                                   right.data(), fx.data(), n, mod, blend);
                    for (int i = 0; i < n; ++i)
                        soft::ScaleRow(single.data() + i, row0.data(), row1.data(), unknown, unknown, fy,
                                       left.data() + i, right.data() + i, fx.data() + i, 1, mod, blend);
                    ASSERT_EQ(whole, single) << n << " pixels, alpha " << int(mod.a) << " blend " << blend << " fy " << fy;
                    std::vector<std::uint32_t> resampled(n), one(n);
                    soft::ResampleRow(resampled.data(), row0.data(), row1.data(), fy, left.data(), right.data(),
                                      fx.data(), n);
                    for (int i = 0; i < n; ++i)
                        soft::ResampleRow(one.data() + i, row0.data(), row1.data(), fy, left.data() + i, right.data() + i,
                                          fx.data() + i, 1);
                    ASSERT_EQ(resampled, one) << n << " pixels resampled";
                }
    }
}
