#include "engine/render/SoftBlend.h"

#include <algorithm>
#include <cstring>

namespace eng::soft {
namespace {
// Two 8-bit channels per 32-bit word (bits 0-7 and 16-23), so one multiply does two channels.
constexpr std::uint32_t kLanes = 0x00FF00FFu;

// Each lane / 255, rounded (exact for lane values up to 255 * 255).
inline std::uint32_t Div255Lanes(std::uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & kLanes)) >> 8) & kLanes;
}

// s over d, both straight alpha: out = s * a + d * (1 - a), alpha = a + dA * (1 - a).
inline std::uint32_t Over(std::uint32_t s, std::uint32_t d) {
    std::uint32_t sa = s >> 24, ia = 255 - sa;
    std::uint32_t rb = (s & kLanes) * sa + (d & kLanes) * ia;
    // The source's alpha lane is taken as 255, so the alpha lane sums to 255 * a + dA * (1 - a).
    std::uint32_t ga = (((s >> 8) & 0xFFu) | 0x00FF0000u) * sa + ((d >> 8) & kLanes) * ia;
    return Div255Lanes(rb) | Div255Lanes(ga) << 8;
}

// s multiplied channel by channel by the modulation (r, b in rbMod's lanes; g, a in gaMod's).
inline std::uint32_t Modulate(std::uint32_t s, std::uint32_t rbMod, std::uint32_t gaMod) {
    std::uint32_t rb = s & kLanes, ga = (s >> 8) & kLanes;
    // Lane by lane: a 32-bit multiply would mix the lanes, so each lane is multiplied on its own.
    rb = (rb & 0xFFu) * (rbMod & 0xFFu) | ((rb >> 16) * (rbMod >> 16)) << 16;
    ga = (ga & 0xFFu) * (gaMod & 0xFFu) | ((ga >> 16) * (gaMod >> 16)) << 16;
    return Div255Lanes(rb) | Div255Lanes(ga) << 8;
}

}  // namespace

void FillRow(std::uint32_t* dst, int n, Rgba8 c) {
    if (c.a == 0 || n <= 0) return;
    const std::uint32_t s = std::uint32_t(c.a) << 24 | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
    if (c.a == 255) {
        std::fill(dst, dst + n, s);
        return;
    }
    for (int i = 0; i < n; ++i) dst[i] = Over(s, dst[i]);
}

void CopyRow(std::uint32_t* dst, const std::uint32_t* src, int n, Rgba8 mod, bool blend) {
    if (n <= 0 || mod.a == 0) return;
    if (mod.IsWhite()) {
        if (!blend) {
            std::memcpy(dst, src, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
            return;
        }
        for (int i = 0; i < n; ++i) dst[i] = Over(src[i], dst[i]);
        return;
    }
    const std::uint32_t rbMod = std::uint32_t(mod.r) << 16 | mod.b;
    const std::uint32_t gaMod = std::uint32_t(mod.a) << 16 | mod.g;
    if (!blend) {
        for (int i = 0; i < n; ++i) dst[i] = Modulate(src[i], rbMod, gaMod) | 0xFF000000u;
        return;
    }
    for (int i = 0; i < n; ++i) dst[i] = Over(Modulate(src[i], rbMod, gaMod), dst[i]);
}

Pixels::Pixels(const void* argb, int w, int h, int pitch) : width(w), height(h) {
    data.resize(static_cast<std::size_t>(w) * h);
    rows.resize(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        std::memcpy(data.data() + static_cast<std::size_t>(y) * w,
                    static_cast<const std::uint8_t*>(argb) + static_cast<std::size_t>(y) * pitch,
                    static_cast<std::size_t>(w) * sizeof(std::uint32_t));
        rows[y] = MeasureRow(Row(y), w);
    }
}

namespace {
// (a * (256 - w) + b * w) / 256 on every channel.
inline std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    std::uint32_t iw = 256 - w;
    std::uint32_t rb = ((a & kLanes) * iw + (b & kLanes) * w) >> 8 & kLanes;
    std::uint32_t ga = (((a >> 8) & kLanes) * iw + ((b >> 8) & kLanes) * w) >> 8 & kLanes;
    return rb | ga << 8;
}
}  // namespace

void ScaleRow(std::uint32_t* dst, const std::uint32_t* row0, const std::uint32_t* row1, int fy, const int* left,
              const int* right, const int* fx, int n, Rgba8 mod, bool blend) {
    const bool plain = mod.IsWhite();
    const std::uint32_t rbMod = std::uint32_t(mod.r) << 16 | mod.b;
    const std::uint32_t gaMod = std::uint32_t(mod.a) << 16 | mod.g;
    for (int i = 0; i < n; ++i) {
        const int l = left[i], r = right[i];
        const std::uint32_t p00 = row0[l], p01 = row0[r], p10 = row1[l], p11 = row1[r];
        // Most samples fall wholly outside a shape or a glyph, or wholly inside one colour.
        if (blend && ((p00 | p01 | p10 | p11) >> 24) == 0) continue;
        std::uint32_t s = p00;
        if (!(p00 == p01 && p00 == p10 && p00 == p11)) s = Lerp(Lerp(p00, p01, fx[i]), Lerp(p10, p11, fx[i]), fy);
        if (!plain) s = Modulate(s, rbMod, gaMod);
        if (!blend)
            dst[i] = s | 0xFF000000u;
        else if ((s >> 24) == 255)
            dst[i] = s;
        else
            dst[i] = Over(s, dst[i]);
    }
}

RowSpan MeasureRow(const std::uint32_t* row, int width) {
    RowSpan s;
    int first = 0, last = width;
    while (first < last && (row[first] >> 24) == 0) ++first;
    while (last > first && (row[last - 1] >> 24) == 0) --last;
    s.first = first, s.last = last;
    // The longest run of opaque pixels.
    s.opaqueFirst = s.opaqueLast = first;
    for (int x = first; x < last;) {
        if ((row[x] >> 24) != 255) {
            ++x;
            continue;
        }
        int end = x;
        while (end < last && (row[end] >> 24) == 255) ++end;
        if (end - x > s.opaqueLast - s.opaqueFirst) s.opaqueFirst = x, s.opaqueLast = end;
        x = end;
    }
    if (s.opaqueLast > s.opaqueFirst) {
        s.opaqueColor = row[s.opaqueFirst];
        s.opaqueUniform = std::all_of(row + s.opaqueFirst, row + s.opaqueLast,
                                      [c = s.opaqueColor](std::uint32_t p) { return p == c; });
    }
    return s;
}

void CopyRowSpan(std::uint32_t* dst, const std::uint32_t* srcRow, int x0, int x1, const RowSpan& span, Rgba8 mod,
                 bool blend) {
    if (!blend) {
        // An opaque picture: the whole row is its opaque run.
        if (span.opaqueUniform && mod.IsWhite() && span.opaqueFirst <= x0 && x1 <= span.opaqueLast)
            std::fill(dst, dst + (x1 - x0), span.opaqueColor);
        else
            CopyRow(dst, srcRow + x0, x1 - x0, mod, false);
        return;
    }
    const int a = std::max(x0, span.first), b = std::min(x1, span.last);
    if (a >= b) return;
    if (!mod.IsWhite()) {
        CopyRow(dst + (a - x0), srcRow + a, b - a, mod, true);
        return;
    }
    const int o0 = std::clamp(span.opaqueFirst, a, b), o1 = std::clamp(span.opaqueLast, o0, b);
    CopyRow(dst + (a - x0), srcRow + a, o0 - a, mod, true);
    if (span.opaqueUniform)
        std::fill(dst + (o0 - x0), dst + (o1 - x0), span.opaqueColor);
    else
        CopyRow(dst + (o0 - x0), srcRow + o0, o1 - o0, mod, false);
    CopyRow(dst + (o1 - x0), srcRow + o1, b - o1, mod, true);
}
}  // namespace eng::soft
