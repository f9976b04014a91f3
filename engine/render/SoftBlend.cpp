#include "engine/render/SoftBlend.h"

#include <algorithm>
#include <atomic>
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


// The same two formulas four pixels at a time. GCC's and Clang's generic vectors become SSE2 on x86 and
// NEON on ARM (16-bit lane multiplies, which plain loops of 32-bit words do not turn into); other
// compilers take the one-pixel loop.
#if defined(__GNUC__) || defined(__clang__)
#define DABBLY_SOFT_VECTORS 1
using U32x4 = std::uint32_t __attribute__((vector_size(16)));
using U16x8 = std::uint16_t __attribute__((vector_size(16)));

inline U32x4 Load4(const std::uint32_t* p) {
    U32x4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void Store4(std::uint32_t* p, U32x4 v) { std::memcpy(p, &v, sizeof v); }

// Each 16-bit lane / 255, rounded, as Div255Lanes.
inline U32x4 Div255Lanes4(U16x8 x) {
    x += 0x80;
    return reinterpret_cast<U32x4>((x + (x >> 8)) >> 8);
}
inline U16x8 Lanes(U32x4 v) { return reinterpret_cast<U16x8>(v); }

inline U32x4 Over4(U32x4 s, U32x4 d) {
    const U32x4 sa = s >> 24, a2 = sa | sa << 16, ia2 = kLanes - a2;
    const U16x8 rb = Lanes(s & kLanes) * Lanes(a2) + Lanes(d & kLanes) * Lanes(ia2);
    const U16x8 ga = Lanes(((s >> 8) & 0xFFu) | 0x00FF0000u) * Lanes(a2) + Lanes((d >> 8) & kLanes) * Lanes(ia2);
    return Div255Lanes4(rb) | Div255Lanes4(ga) << 8;
}

inline U32x4 Modulate4(U32x4 s, U32x4 rbMod, U32x4 gaMod) {
    return Div255Lanes4(Lanes(s & kLanes) * Lanes(rbMod)) | Div255Lanes4(Lanes((s >> 8) & kLanes) * Lanes(gaMod)) << 8;
}
#endif

// dst[i] = Over(src[i], dst[i]), optionally modulating the source first.
void BlendRow(std::uint32_t* dst, const std::uint32_t* src, int n, bool modulate, std::uint32_t rbMod,
              std::uint32_t gaMod) {
    int i = 0;
#ifdef DABBLY_SOFT_VECTORS
    const U32x4 rb4 = U32x4{} + rbMod, ga4 = U32x4{} + gaMod;
    for (; i + 4 <= n; i += 4) {
        U32x4 s = Load4(src + i);
        if (modulate) s = Modulate4(s, rb4, ga4);
        Store4(dst + i, Over4(s, Load4(dst + i)));
    }
#endif
    for (; i < n; ++i) dst[i] = Over(modulate ? Modulate(src[i], rbMod, gaMod) : src[i], dst[i]);
}

// dst[i] = Over(s, dst[i]) for one colour.
void BlendColor(std::uint32_t* dst, int n, std::uint32_t s) {
    int i = 0;
#ifdef DABBLY_SOFT_VECTORS
    const U32x4 s4 = U32x4{} + s;
    for (; i + 4 <= n; i += 4) Store4(dst + i, Over4(s4, Load4(dst + i)));
#endif
    for (; i < n; ++i) dst[i] = Over(s, dst[i]);
}
}  // namespace

void FillRow(std::uint32_t* dst, int n, Rgba8 c) {
    if (c.a == 0 || n <= 0) return;
    const std::uint32_t s = std::uint32_t(c.a) << 24 | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
    if (c.a == 255) {
        std::fill(dst, dst + n, s);
        return;
    }
    BlendColor(dst, n, s);
}

void CopyRow(std::uint32_t* dst, const std::uint32_t* src, int n, Rgba8 mod, bool blend) {
    if (n <= 0 || mod.a == 0) return;
    if (mod.IsWhite()) {
        if (!blend) {
            std::memcpy(dst, src, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
            return;
        }
        BlendRow(dst, src, n, false, 0, 0);
        return;
    }
    const std::uint32_t rbMod = std::uint32_t(mod.r) << 16 | mod.b;
    const std::uint32_t gaMod = std::uint32_t(mod.a) << 16 | mod.g;
    if (!blend) {
        for (int i = 0; i < n; ++i) dst[i] = Modulate(src[i], rbMod, gaMod) | 0xFF000000u;
        return;
    }
    BlendRow(dst, src, n, true, rbMod, gaMod);
}

namespace {
// Blocks of eight pixels, tested with plain loops the compiler turns into a few vector steps.
constexpr int kBlock = 8;
inline bool AllOpaque(const std::uint32_t* p) {
    std::uint32_t all = ~0u;
    for (int i = 0; i < kBlock; ++i) all &= p[i];
    return (all >> 24) == 255;
}
inline bool NoneOpaque(const std::uint32_t* p) {
    std::uint32_t any = 0;
    for (int i = 0; i < kBlock; ++i) any |= p[i] >= 0xFF000000u;
    return any == 0;
}
inline bool AllTransparent(const std::uint32_t* p) {
    std::uint32_t any = 0;
    for (int i = 0; i < kBlock; ++i) any |= p[i];
    return (any >> 24) == 0;
}
inline bool AllEqual(const std::uint32_t* p, std::uint32_t c) {
    std::uint32_t differ = 0;
    for (int i = 0; i < kBlock; ++i) differ |= p[i] ^ c;
    return differ == 0;
}
}  // namespace

namespace {
std::uint64_t NextSerial() {
    static std::atomic<std::uint64_t> made{0};
    return ++made;
}
}  // namespace

Pixels::Pixels(int w, int h)
    : width(w), height(h), rows(static_cast<std::size_t>(h)), serial(NextSerial()),
      owned_(new std::uint32_t[static_cast<std::size_t>(w) * static_cast<std::size_t>(h)]), data_(owned_.get()) {}

Pixels::Pixels(int w, int h, const std::uint32_t* data, std::shared_ptr<const void> keep)
    : width(w), height(h), rows(static_cast<std::size_t>(h)), serial(NextSerial()), keep_(std::move(keep)),
      data_(const_cast<std::uint32_t*>(data)) {}

Pixels::Pixels(const void* argb, int w, int h, int pitch, bool opaqueRgb) : Pixels(w, h) {
    opaque = opaqueRgb;
    for (int y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb) +
                                                                 static_cast<std::size_t>(y) * pitch);
        std::uint32_t* row = MutableRow(y);
        if (opaqueRgb)
            for (int x = 0; x < w; ++x) row[x] = src[x] | 0xFF000000u;
        else
            std::memcpy(row, src, static_cast<std::size_t>(w) * sizeof(std::uint32_t));
        MeasureRow(y);
    }
    Measured();
}

void Pixels::MeasureRow(int y) {
    if (!opaque || width == 0) {
        rows[y] = soft::MeasureRow(Row(y), width);
        return;
    }
    // Every pixel is opaque: the row is one opaque run; only whether it is all one colour is left to see.
    const std::uint32_t* row = Row(y);
    RowSpan& s = rows[y];
    s = RowSpan{0, width, 0, width, false, row[0]};
    int x = 0;
    while (x + kBlock <= width && AllEqual(row + x, row[0])) x += kBlock;
    while (x < width && row[x] == row[0]) ++x;
    s.opaqueUniform = x == width;
}

void Pixels::Measured() { FindOpaqueRect(); }

void Pixels::FindOpaqueRect() {
    // From the middle row's opaque run, inset a little more each try, grow up and down while every row's
    // run holds the columns; keep the largest. A rounded card gives nearly all of itself, a disc a square.
    if (height == 0) return;
    const RowSpan& mid = rows[height / 2];
    const int runWidth = mid.opaqueLast - mid.opaqueFirst;
    long best = 0;
    for (int eighth = 0; eighth < 4; ++eighth) {
        const int inset = runWidth * eighth / 16;
        const int a = mid.opaqueFirst + inset, b = mid.opaqueLast - inset;
        if (a >= b) break;
        auto holds = [&](int y) { return rows[y].opaqueFirst <= a && b <= rows[y].opaqueLast; };
        int y0 = height / 2, y1 = height / 2 + 1;
        while (y0 > 0 && holds(y0 - 1)) --y0;
        while (y1 < height && holds(y1)) ++y1;
        const long area = static_cast<long>(b - a) * (y1 - y0);
        if (area > best) best = area, opaqueX0 = a, opaqueX1 = b, opaqueY0 = y0, opaqueY1 = y1;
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

#ifdef DABBLY_SOFT_VECTORS
// Lerp for four pixels, each with its own weight (w2: the weight in both 16-bit lanes of each pixel); the
// lane sums never pass 255 * 256, so 16-bit lanes give exactly what the 32-bit words give.
inline U32x4 Lerp4(U32x4 a, U32x4 b, U32x4 w2) {
    const U16x8 w = Lanes(w2), iw = Lanes(U32x4{} + 0x01000100u - w2);
    const U16x8 rb = (Lanes(a & kLanes) * iw + Lanes(b & kLanes) * w) >> 8;
    const U16x8 ga = (Lanes((a >> 8) & kLanes) * iw + Lanes((b >> 8) & kLanes) * w) >> 8;
    return reinterpret_cast<U32x4>(rb) | reinterpret_cast<U32x4>(ga) << 8;
}

// The bilinear mixes of destination pixels i .. i + 3.
inline U32x4 Samples4(const std::uint32_t* row0, const std::uint32_t* row1, const int* left, const int* right,
                      const int* fx, U32x4 fy2, int i) {
    const int l0 = left[i], l1 = left[i + 1], l2 = left[i + 2], l3 = left[i + 3];
    const int r0 = right[i], r1 = right[i + 1], r2 = right[i + 2], r3 = right[i + 3];
    const U32x4 w = U32x4{std::uint32_t(fx[i]), std::uint32_t(fx[i + 1]), std::uint32_t(fx[i + 2]), std::uint32_t(fx[i + 3])};
    const U32x4 wx = w | w << 16;
    const U32x4 top = Lerp4(U32x4{row0[l0], row0[l1], row0[l2], row0[l3]}, U32x4{row0[r0], row0[r1], row0[r2], row0[r3]}, wx);
    const U32x4 bottom =
        Lerp4(U32x4{row1[l0], row1[l1], row1[l2], row1[l3]}, U32x4{row1[r0], row1[r1], row1[r2], row1[r3]}, wx);
    return Lerp4(top, bottom, fy2);
}
#endif
}  // namespace

void ScaleRow(std::uint32_t* dst, const std::uint32_t* row0, const std::uint32_t* row1, const RowSpan& span0,
              const RowSpan& span1, int fy, const int* left, const int* right, const int* fx, int n, Rgba8 mod,
              bool blend) {
    const bool plain = mod.IsWhite();
    const std::uint32_t rbMod = std::uint32_t(mod.r) << 16 | mod.b;
    const std::uint32_t gaMod = std::uint32_t(mod.a) << 16 | mod.g;
    auto pixel = [&](int i) {
        const int l = left[i], r = right[i];
        const std::uint32_t p00 = row0[l], p01 = row0[r], p10 = row1[l], p11 = row1[r];
        // Most samples at a shape's edge fall wholly outside it or wholly inside one colour.
        if (blend && ((p00 | p01 | p10 | p11) >> 24) == 0) return;
        std::uint32_t s = p00;
        if (!(p00 == p01 && p00 == p10 && p00 == p11)) s = Lerp(Lerp(p00, p01, fx[i]), Lerp(p10, p11, fx[i]), fy);
        if (!plain) s = Modulate(s, rbMod, gaMod);
        if (!blend)
            dst[i] = s | 0xFF000000u;
        else if ((s >> 24) == 255)
            dst[i] = s;
        else
            dst[i] = Over(s, dst[i]);
    };
    // Columns are sampled left to right, so the samples that see only the rows' transparent ends, and
    // those that see only their one-coloured middles, are runs found by bisection.
    auto firstWith = [](const int* cols, int from, int to, auto&& pred) {
        return static_cast<int>(std::partition_point(cols + from, cols + to, [&](int c) { return !pred(c); }) - cols);
    };
    int lo = 0, hi = n;
    if (blend) {
        const int first = std::min(span0.first, span1.first), last = std::max(span0.last, span1.last);
        lo = firstWith(right, 0, n, [&](int c) { return c >= first; });
        hi = firstWith(left, lo, n, [&](int c) { return c >= last; });
    }
    int u0 = hi, u1 = hi;
    if (span0.opaqueUniform && span1.opaqueUniform) {
        const int a = std::max(span0.opaqueFirst, span1.opaqueFirst), b = std::min(span0.opaqueLast, span1.opaqueLast);
        if (a < b) {
            u0 = firstWith(left, lo, hi, [&](int c) { return c >= a; });
            u1 = firstWith(right, u0, hi, [&](int c) { return c >= b; });
        }
    }
    // Four pixels at a time where there are four: the same mixes, tint and blend as pixel() (a blend of a
    // fully transparent mix leaves the pixel as it is, and of an opaque one stores it).
    auto pixels = [&](int from, int to) {
        int i = from;
#ifdef DABBLY_SOFT_VECTORS
        const U32x4 fy2 = U32x4{} + (static_cast<std::uint32_t>(fy) | static_cast<std::uint32_t>(fy) << 16);
        const U32x4 rb4 = U32x4{} + rbMod, ga4 = U32x4{} + gaMod;
        for (; i + 4 <= to; i += 4) {
            U32x4 s = Samples4(row0, row1, left, right, fx, fy2, i);
            if (!plain) s = Modulate4(s, rb4, ga4);
            Store4(dst + i, blend ? Over4(s, Load4(dst + i)) : (s | 0xFF000000u));
        }
#endif
        for (; i < to; ++i) pixel(i);
    };
    pixels(lo, u0);
    if (u0 < u1) {
        // Every tap here is one of the two rows' colours: the mix is the same all along.
        const std::uint32_t c0 = span0.opaqueColor, c1 = span1.opaqueColor;
        std::uint32_t s = c0 == c1 ? c0 : Lerp(c0, c1, static_cast<std::uint32_t>(fy));
        if (!plain) s = Modulate(s, rbMod, gaMod);
        if (!blend)
            std::fill(dst + u0, dst + u1, s | 0xFF000000u);
        else if ((s >> 24) == 255)
            std::fill(dst + u0, dst + u1, s);
        else
            BlendColor(dst + u0, u1 - u0, s);
    }
    pixels(u1, hi);
}

void ResampleRow(std::uint32_t* dst, const std::uint32_t* row0, const std::uint32_t* row1, int fy, const int* left,
                 const int* right, const int* fx, int n) {
    int i = 0;
#ifdef DABBLY_SOFT_VECTORS
    const U32x4 fy2 = U32x4{} + (static_cast<std::uint32_t>(fy) | static_cast<std::uint32_t>(fy) << 16);
    for (; i + 4 <= n; i += 4) Store4(dst + i, Samples4(row0, row1, left, right, fx, fy2, i));
#endif
    for (; i < n; ++i) {
        const int l = left[i], r = right[i];
        dst[i] = Lerp(Lerp(row0[l], row0[r], fx[i]), Lerp(row1[l], row1[r], fx[i]), fy);
    }
}


RowSpan MeasureRow(const std::uint32_t* row, int width) {
    RowSpan s;
    int first = 0, last = width;
    while (first + kBlock <= last && AllTransparent(row + first)) first += kBlock;
    while (first < last && (row[first] >> 24) == 0) ++first;
    while (last - kBlock >= first && AllTransparent(row + last - kBlock)) last -= kBlock;
    while (last > first && (row[last - 1] >> 24) == 0) --last;
    s.first = first, s.last = last;
    // The longest run of opaque pixels (the first of equally long ones).
    s.opaqueFirst = s.opaqueLast = first;
    for (int x = first; x < last;) {
        if ((row[x] >> 24) != 255) {
            ++x;
            while (x + kBlock <= last && NoneOpaque(row + x)) x += kBlock;
            continue;
        }
        int end = x + 1;
        while (end + kBlock <= last && AllOpaque(row + end)) end += kBlock;
        while (end < last && (row[end] >> 24) == 255) ++end;
        if (end - x > s.opaqueLast - s.opaqueFirst) s.opaqueFirst = x, s.opaqueLast = end;
        x = end;
    }
    if (s.opaqueLast > s.opaqueFirst) {
        const std::uint32_t c = row[s.opaqueFirst];
        int x = s.opaqueFirst;
        while (x + kBlock <= s.opaqueLast && AllEqual(row + x, c)) x += kBlock;
        while (x < s.opaqueLast && row[x] == c) ++x;
        s.opaqueColor = c;
        s.opaqueUniform = x == s.opaqueLast;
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
