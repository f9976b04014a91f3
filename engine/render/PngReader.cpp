#include "engine/render/PngReader.h"

#include "engine/render/SoftBlend.h"

#include <libdeflate.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace eng {
namespace {
std::uint32_t Be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// The Paeth predictor, written without branches (the filter most rows of our pictures use).
inline std::uint8_t Paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    const int ab = pa <= pb ? a : b, abSide = pa <= pb ? pa : pb;
    return static_cast<std::uint8_t>(abSide <= pc ? ab : c);
}

// Undoes the row's filter in place; prev is the previous row already unfiltered (zeros for the first).
// Bpp (bytes per pixel) is a constant and the left and upper-left pixels are carried in locals, so each
// channel's chain runs beside the others instead of waiting on the byte just stored.
template <int Bpp>
bool Unfilter(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* prev, std::size_t n) {
    if (filter == 0) return true;
    if (filter == 2) {
        for (std::size_t i = 0; i < n; ++i) row[i] = static_cast<std::uint8_t>(row[i] + prev[i]);
        return true;
    }
    if (filter > 4) return false;
    int a[Bpp], c[Bpp];  // left, upper left
    for (int k = 0; k < Bpp; ++k) {
        const int up = prev[k];
        row[k] = static_cast<std::uint8_t>(row[k] + (filter == 1 ? 0 : filter == 3 ? up >> 1 : up));
        a[k] = row[k];
        c[k] = up;
    }
    for (std::size_t i = Bpp; i < n; i += Bpp) {
#pragma GCC unroll 4
        for (int k = 0; k < Bpp; ++k) {
            const int b = prev[i + k];
            const int predicted = filter == 1 ? a[k] : filter == 3 ? (a[k] + b) >> 1 : Paeth(a[k], b, c[k]);
            a[k] = static_cast<std::uint8_t>(row[i + k] + predicted);
            row[i + k] = static_cast<std::uint8_t>(a[k]);
            c[k] = b;
        }
    }
    return true;
}

#if defined(__GNUC__) || defined(__clang__)
// The left-to-right filters of a row of 3- or 4-byte pixels, a whole pixel at a time: its channels in the
// 16-bit lanes of one vector (GCC's and Clang's generic vectors: SSE2 on x86, NEON on ARM, no platform
// intrinsics), so a pixel costs one chain of vector steps instead of one per channel. Eight bytes are read
// at a time (the caller leaves 8 to spare after the rows); the lanes past the pixel are never stored.
using U8x8 = std::uint8_t __attribute__((vector_size(8)));
using I16x8 = std::int16_t __attribute__((vector_size(16)));

template <int Bpp>
void UnfilterPixels(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* prev, std::size_t n) {
    static_assert(Bpp == 3 || Bpp == 4);
    auto load = [](const std::uint8_t* p) {
        U8x8 v;
        std::memcpy(&v, p, sizeof v);
        return __builtin_convertvector(v, I16x8);
    };
    // Plain arithmetic on the lanes only, which every compiler keeps in vector registers.
    auto abs = [](I16x8 v) {
        const I16x8 sign = v >> 15;
        return (v ^ sign) - sign;
    };
    auto pick = [](I16x8 mask, I16x8 yes, I16x8 no) { return (yes & mask) | (no & ~mask); };
    I16x8 a{}, c{};  // the left and upper-left pixels, already unfiltered
    for (std::size_t i = 0; i < n; i += Bpp) {
        const I16x8 b = load(prev + i);
        I16x8 predicted;
        if (filter == 1) {
            predicted = a;
        } else if (filter == 3) {
            predicted = (a + b) >> 1;
        } else {
            // Paeth: the one of left, up and upper left nearest to left + up - upper left; ties in that order.
            const I16x8 pa = abs(b - c), pb = abs(a - c), pc = abs(a + b - c - c);
            predicted = pick((pa <= pb) & (pa <= pc), a, pick(pb <= pc, b, c));
        }
        a = (load(row + i) + predicted) & 255;
        const U8x8 out = __builtin_convertvector(a, U8x8);
        std::memcpy(row + i, &out, Bpp);
        c = b;
    }
}
#endif

// The "sub" filter of 3- or 4-byte pixels: each pixel's bytes added to the left one's, a word at a time
// with no carry between bytes. A 3-byte pixel is read as a word with the next pixel's first byte (summed,
// never kept) and stored as a word too: that byte is the next pixel's, read before the store lands on it
// and stored right after; only the row's last pixel is stored as 3 bytes (the next byte starts a row).
inline std::uint32_t AddBytes(std::uint32_t a, std::uint32_t b) {
    return ((a & 0x7F7F7F7Fu) + (b & 0x7F7F7F7Fu)) ^ ((a ^ b) & 0x80808080u);
}
template <int Bpp>
void UnfilterSub(std::uint8_t* row, std::size_t n) {
    if (n < Bpp) return;
    std::uint32_t left = 0, v;
    std::memcpy(&v, row, 4);
    std::size_t i = 0;
    for (; i + Bpp < n; i += Bpp) {
        left = AddBytes(v, left);
        std::memcpy(&v, row + i + Bpp, 4);
        std::memcpy(row + i, &left, 4);
    }
    left = AddBytes(v, left);
    std::memcpy(row + i, &left, Bpp);
}

bool Unfilter(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* prev, std::size_t n, int bpp) {
    if (filter == 1 && bpp >= 3) {  // the commonest filter of the game's own pictures
        if (bpp == 3)
            UnfilterSub<3>(row, n);
        else
            UnfilterSub<4>(row, n);
        return true;
    }
#if defined(__GNUC__) || defined(__clang__)
    if (bpp >= 3 && filter != 0 && filter != 2) {
        if (filter > 4) return false;
        if (bpp == 3)
            UnfilterPixels<3>(filter, row, prev, n);
        else
            UnfilterPixels<4>(filter, row, prev, n);
        return true;
    }
#endif
    switch (bpp) {
        case 1: return Unfilter<1>(filter, row, prev, n);
        case 2: return Unfilter<2>(filter, row, prev, n);
        case 3: return Unfilter<3>(filter, row, prev, n);
        default: return Unfilter<4>(filter, row, prev, n);
    }
}
}  // namespace

std::unique_ptr<soft::Pixels> DecodeCommonPng(std::string_view bytes, std::string* why) {
    auto fail = [why](const char* reason) -> std::unique_ptr<soft::Pixels> {
        if (why) *why = reason;
        return nullptr;
    };
    const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t size = bytes.size();
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 + 25 || std::memcmp(b, kSignature, 8) != 0) return fail("not a PNG");

    // Chunks: IHDR first, then the palette and transparency (if any) before the image data, IEND last.
    std::uint32_t width = 0, height = 0;
    int colourType = -1;
    std::uint32_t palette[256];
    int paletteSize = 0;
    bool transparency = false;
    // Scratch kept from picture to picture (a screen decodes dozens): fresh memory costs a page fault
    // for every 4 KB the first time it is touched.
    thread_local std::vector<std::uint8_t> packed;
    struct Raw {  // never cleared: inflating fills it
        std::unique_ptr<std::uint8_t[]> bytes;
        std::size_t size = 0;
        std::uint8_t* Reserve(std::size_t n) {
            if (n > size) bytes.reset(new std::uint8_t[n]), size = n;
            return bytes.get();
        }
    };
    thread_local Raw raw;
    struct Trim {  // a rare huge picture's memory is not kept
        ~Trim() {
            constexpr std::size_t kKeep = 8u << 20;
            if (packed.capacity() > kKeep) std::vector<std::uint8_t>().swap(packed);
            if (raw.size > kKeep) raw = Raw{};
        }
    } trim;
    packed.clear();
    // One image data chunk (as the game's pictures have) is inflated where it lies; several are joined.
    const std::uint8_t* image = nullptr;
    std::size_t imageBytes = 0;
    int imageChunks = 0;
    bool ended = false;
    for (std::size_t at = 8; at < size && !ended;) {
        if (size - at < 12) return fail("truncated chunk");
        const std::uint32_t len = Be32(b + at);
        if (len > size - at - 12) return fail("truncated chunk");
        const std::uint8_t* type = b + at + 4;
        const std::uint8_t* data = type + 4;
        if (Be32(data + len) != libdeflate_crc32(0, type, len + 4)) return fail("damaged chunk (checksum)");
        const bool first = at == 8;
        at += 12 + len;
        if (first != (std::memcmp(type, "IHDR", 4) == 0)) return fail("no header chunk first");
        if (first) {
            if (len != 13) return fail("bad header chunk");
            width = Be32(data);
            height = Be32(data + 4);
            const int depth = data[8];
            colourType = data[9];
            if (width == 0 || height == 0 || data[10] != 0 || data[11] != 0 || data[12] > 1)
                return fail("bad header chunk");
            // 16-bit or packed channels, interlacing: the general decoder.
            if (depth != 8 || data[12] != 0 || (colourType != 0 && colourType != 2 && colourType != 3 &&
                                                 colourType != 4 && colourType != 6))
                return fail("unsupported");
            if (width > 0x4000 || height > 0x4000) return fail("unsupported");  // callers cap far below this
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            if (len % 3 != 0 || len / 3 > 256 || len == 0) return fail("bad palette");
            paletteSize = static_cast<int>(len / 3);
            for (int i = 0; i < paletteSize; ++i)
                palette[i] = 0xFF000000u | std::uint32_t{data[3 * i]} << 16 | std::uint32_t{data[3 * i + 1]} << 8 |
                             data[3 * i + 2];
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            // One transparent grey or RGB value: rare enough for the general decoder.
            if (colourType != 3) return fail("unsupported");
            if (len > static_cast<std::uint32_t>(paletteSize)) return fail("bad transparency");
            for (std::uint32_t i = 0; i < len; ++i) palette[i] = (palette[i] & 0xFFFFFFu) | std::uint32_t{data[i]} << 24;
            transparency = len > 0;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            if (++imageChunks == 2) packed.assign(image, image + imageBytes);
            if (imageChunks >= 2) packed.insert(packed.end(), data, data + len);
            image = data, imageBytes = len;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        } else if (!(type[0] & 0x20)) {
            return fail("unsupported");  // a critical chunk we do not know
        }
    }
    if (imageChunks >= 2) image = packed.data(), imageBytes = packed.size();
    if (imageBytes == 0) return fail("no image data");
    if (colourType == 3 && paletteSize == 0) return fail("bad palette");

    const int channels = colourType == 0 ? 1 : colourType == 2 ? 3 : colourType == 3 ? 1 : colourType == 4 ? 2 : 4;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
    // Bytes to spare after the rows: pixels are read 8 bytes at a time.
    const std::size_t rawBytes = (rowBytes + 1) * height;
    std::uint8_t* const rows = raw.Reserve(rawBytes + 8);
    {
        std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
            libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
        if (!inflater) return fail("out of memory");
        // The data must fill the picture exactly: anything shorter or longer is a damaged file.
        if (libdeflate_zlib_decompress(inflater.get(), image, imageBytes, rows, rawBytes,
                                       nullptr) != LIBDEFLATE_SUCCESS)
            return fail("damaged image data");
    }

    const bool alpha = colourType == 4 || colourType == 6 || transparency;
    // Straight into the renderer's own format: the picture's only copy of its pixels.
    auto pixels = std::make_unique<soft::Pixels>(static_cast<int>(width), static_cast<int>(height));
    pixels->opaque = !alpha;
    std::vector<std::uint8_t> zeros(rowBytes + 8, 0);
    const std::uint8_t* prev = zeros.data();
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* row = rows + (rowBytes + 1) * y;
        std::uint8_t* px = row + 1;
        if (!Unfilter(row[0], px, prev, rowBytes, channels)) return fail("damaged image data (filter)");
        prev = px;
        std::uint32_t* out = pixels->MutableRow(static_cast<int>(y));
        switch (colourType) {
            case 0:
                for (std::uint32_t x = 0; x < width; ++x) out[x] = 0xFF000000u | px[x] * 0x010101u;
                break;
            case 2:
#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
                // R, G, B read as one word (the next byte rides along and is shifted out).
                for (std::uint32_t x = 0; x < width; ++x, px += 3) {
                    std::uint32_t v;
                    std::memcpy(&v, px, 4);
                    out[x] = 0xFF000000u | __builtin_bswap32(v) >> 8;
                }
#else
                for (std::uint32_t x = 0; x < width; ++x, px += 3)
                    out[x] = 0xFF000000u | std::uint32_t{px[0]} << 16 | std::uint32_t{px[1]} << 8 | px[2];
#endif
                break;
            case 3:
                for (std::uint32_t x = 0; x < width; ++x) {
                    if (px[x] >= paletteSize) return fail("damaged image data (palette index)");
                    out[x] = palette[px[x]];
                }
                break;
            case 4:
                for (std::uint32_t x = 0; x < width; ++x, px += 2)
                    out[x] = std::uint32_t{px[1]} << 24 | px[0] * 0x010101u;
                break;
            default:
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
                // R, G, B, A read as one word: red and blue change places.
                for (std::uint32_t x = 0; x < width; ++x) {
                    std::uint32_t v;
                    std::memcpy(&v, px + 4 * x, 4);
                    out[x] = (v & 0xFF00FF00u) | (v & 0xFFu) << 16 | (v >> 16 & 0xFFu);
                }
#else
                for (std::uint32_t x = 0; x < width; ++x, px += 4)
                    out[x] = std::uint32_t{px[3]} << 24 | std::uint32_t{px[0]} << 16 | std::uint32_t{px[1]} << 8 | px[2];
#endif
                break;
        }
        pixels->MeasureRow(static_cast<int>(y));
    }
    pixels->Measured();
    return pixels;
}
}  // namespace eng
