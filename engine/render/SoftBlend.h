#pragma once
#include <cstdint>
#include <memory>
#include <vector>

// Pixel loops of the headless renderer over 32-bit ARGB pixels (A in the top byte, straight alpha),
// with the same result as SDL's "blend" mode: out = src * a + dst * (1 - a), alpha a + dstA * (1 - a).
// Plain C++ written so that the compiler vectorises it on any processor (no platform intrinsics).
namespace eng::soft {
struct Rgba8 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool IsWhite() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

// One row of a picture, measured once when the picture is made: pixels outside [first, last) are fully
// transparent and those in [opaqueFirst, opaqueLast) fully opaque, so a draw blends only the rest.
// When the opaque run is all one colour (a plain fill, a vertical gradient) it is stored, not copied.
struct RowSpan {
    int first = 0, last = 0, opaqueFirst = 0, opaqueLast = 0;
    bool opaqueUniform = false;
    std::uint32_t opaqueColor = 0;
};
RowSpan MeasureRow(const std::uint32_t* row, int width);

// A picture's pixels as the headless renderer draws them: 32-bit ARGB, rows measured. Pictures and
// shapes are made straight into one (no surface to copy from), and a decoded picture's sprite and the
// renderer share it.
struct Pixels {
    int width = 0, height = 0;
    // Every alpha byte is 255: made from a picture or shape without transparency, so drawn without blending.
    bool opaque = false;
    std::vector<RowSpan> rows;
    // A rectangle [x0, x1) x [y0, y1) of fully opaque pixels, as large as a quick search finds (empty when
    // the picture has none worth knowing): what a draw of the picture surely paints over.
    int opaqueX0 = 0, opaqueY0 = 0, opaqueX1 = 0, opaqueY1 = 0;
    // Different for every picture made in this process, so a frame can tell a picture from one that
    // took its place in memory.
    std::uint64_t serial = 0;
    // Copies rows of `pitch` bytes from 32-bit ARGB memory and measures them; opaque: the top byte is
    // padding (32-bit RGB) and reads as fully opaque.
    Pixels(const void* argb, int w, int h, int pitch, bool opaque = false);
    // w x h pixels left as they are in fresh memory (never cleared first only to be overwritten): write
    // every row, measure each (MeasureRow, best while it is still in the cache), then call Measured.
    Pixels(int w, int h);
    // w x h pixels that live in memory someone else owns (a mapped file, for one), kept alive by `keep`;
    // the caller fills in rows, the opaque rectangle and `opaque`. Never written to.
    Pixels(int w, int h, const std::uint32_t* data, std::shared_ptr<const void> keep);
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;
    const std::uint32_t* Row(int y) const { return data_ + static_cast<std::size_t>(y) * width; }
    std::uint32_t* MutableRow(int y) { return data_ + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* data() const { return data_; }
    void MeasureRow(int y);
    // Every row is written and measured: finds the opaque rectangle.
    void Measured();

private:
    std::unique_ptr<std::uint32_t[]> owned_;
    std::shared_ptr<const void> keep_;
    std::uint32_t* data_ = nullptr;
    void FindOpaqueRect();
};

// Fills n pixels with colour c: stored as is when opaque, blended otherwise.
void FillRow(std::uint32_t* dst, int n, Rgba8 c);
// Draws n source pixels, each multiplied by mod (white: unchanged), onto dst; blend=false stores them
// (a picture known to be opaque drawn at full opacity).
void CopyRow(std::uint32_t* dst, const std::uint32_t* src, int n, Rgba8 mod, bool blend);
// Draws the source pixels [x0, x1) of a measured row onto dst (which points at the pixel for x0).
void CopyRowSpan(std::uint32_t* dst, const std::uint32_t* srcRow, int x0, int x1, const RowSpan& span, Rgba8 mod,
                 bool blend);
// A scaled draw of one destination row: pixel i mixes source columns left[i] and right[i] of rows row0
// and row1, the right column and lower row weighing fx[i] and fy out of 256 (bilinear), then draws as
// CopyRow does.
// The samples ScaleRow mixes, stored as they are (no modulation, no blending): one row of a resampled copy.
void ResampleRow(std::uint32_t* dst, const std::uint32_t* row0, const std::uint32_t* row1, int fy, const int* left,
                 const int* right, const int* fx, int n);
// span0 and span1 are the two rows' measures; left and right never decrease along the row.
void ScaleRow(std::uint32_t* dst, const std::uint32_t* row0, const std::uint32_t* row1, const RowSpan& span0,
              const RowSpan& span1, int fy, const int* left, const int* right, const int* fx, int n, Rgba8 mod,
              bool blend);
}  // namespace eng::soft
