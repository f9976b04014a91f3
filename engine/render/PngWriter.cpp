#include "engine/render/PngWriter.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace eng {
namespace {
void Put32(std::uint8_t* out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) *out++ = static_cast<std::uint8_t>(v >> s);
}

// Writes PNG chunks to a file and remembers the first failure.
class ChunkFile {
public:
    explicit ChunkFile(std::FILE* f) : f_(f) {}
    bool ok() const { return ok_; }
    void Chunk(const char* type, const std::uint8_t* data, std::size_t n) {
        std::uint8_t head[8], tail[4];
        Put32(head, static_cast<std::uint32_t>(n));
        std::memcpy(head + 4, type, 4);
        std::uint32_t crc = libdeflate_crc32(0, head + 4, 4);
        if (n) crc = libdeflate_crc32(crc, data, n);  // (a null buffer would restart it)
        Put32(tail, crc);
        Write(head, 8);
        Write(data, n);
        Write(tail, 4);
    }
    void Write(const void* data, std::size_t n) {
        if (ok_ && n) ok_ = std::fwrite(data, 1, n, f_) == n;
    }

private:
    std::FILE* f_;
    bool ok_ = true;
};

// A zlib stream in one deflate block with the fixed Huffman codes, whose only matches are the pixel to
// the left and the pixel above: a screen is mostly flat colour, gradients that repeat from row to row and
// pictures, so these two find nearly all that a general compressor finds in a screenshot (files about a
// third larger than libdeflate's level 1) in half its time, with no tables to build and no buffer for the
// whole picture. Lines go in one at a time, each right after the one before in memory.
class ScreenDeflate {
public:
    explicit ScreenDeflate(ChunkFile& file) : file_(file) {
        Reserve(16);
        out_[used_++] = 0x78;  // deflate, 32 KB window
        out_[used_++] = 0x01;  // no dictionary, fastest (the header's check bits make it a multiple of 31)
        Bits(0b011, 3);        // the last block, fixed codes
    }

    // `line` is n bytes; with `hasPrevious`, the line before it sits just in front (line - n), else it is
    // the first line. `bpp` is the distance to the same channel of the pixel to the left.
    void Line(const std::uint8_t* line, std::size_t n, bool hasPrevious, int bpp) {
        adler_ = libdeflate_adler32(adler_, line, n);
        Reserve(n * 9 / 8 + 16);  // a line's worst case: every byte a nine-bit literal
        const bool up = hasPrevious && n <= kWindow;
        const Code upCode = up ? DistanceCode(n) : Code{};
        const Code leftCode = DistanceCode(static_cast<std::size_t>(bpp));
        for (std::size_t i = 0; i < n;) {
            const std::size_t room = std::min<std::size_t>(n - i, kMaxMatch);
            // A match starts with three equal bytes: most places in a picture fail that at once.
            const bool upStarts = up && room >= kMinMatch && SameThree(line + i, line + i - n);
            const bool leftStarts = (hasPrevious || i >= static_cast<std::size_t>(bpp)) && room >= kMinMatch &&
                                    SameThree(line + i, line + i - bpp);
            if (!upStarts && !leftStarts) {
                const Code& literal = Literals()[line[i]];
                Bits(literal.bits, literal.count);
                ++i;
                continue;
            }
            const std::size_t upLen = upStarts ? MatchLength(line + i, line + i - n, room) : 0;
            const std::size_t leftLen = leftStarts && upLen < room ? MatchLength(line + i, line + i - bpp, room) : 0;
            const std::size_t len = std::max(upLen, leftLen);
            const Code& length = Lengths()[len];
            Bits(length.bits, length.count);
            const Code& distance = upLen >= leftLen ? upCode : leftCode;
            Bits(distance.bits, distance.count);
            i += len;
        }
        if (used_ >= kChunkBytes) Emit();
    }

    void Finish() {
        const Code& end = Literals()[256];
        Bits(end.bits, end.count);
        Reserve(16);
        for (; pending_ > 0; pending_ -= 8, acc_ >>= 8) out_[used_++] = static_cast<std::uint8_t>(acc_);
        Put32(out_.data() + used_, adler_);
        used_ += 4;
        Emit();
    }

private:
    static constexpr std::size_t kChunkBytes = 1 << 16;  // about this many compressed bytes per IDAT chunk
    static constexpr std::size_t kWindow = 32768, kMinMatch = 3, kMaxMatch = 258;

    struct Code {
        std::uint32_t bits = 0;  // in the order they go out, extra bits included
        int count = 0;
    };
    static std::uint32_t Reversed(std::uint32_t code, int count) {
        std::uint32_t r = 0;
        for (int k = 0; k < count; ++k, code >>= 1) r = r << 1 | (code & 1);
        return r;
    }
    // The fixed literal/length code of symbol s (0-287).
    static Code Symbol(int s) {
        if (s < 144) return {Reversed(0x30 + s, 8), 8};
        if (s < 256) return {Reversed(0x190 + s - 144, 9), 9};
        if (s < 280) return {Reversed(s - 256, 7), 7};
        return {Reversed(0xC0 + s - 280, 8), 8};
    }
    static const std::array<Code, 257>& Literals() {
        static const std::array<Code, 257> table = [] {
            std::array<Code, 257> t{};
            for (int s = 0; s <= 256; ++s) t[s] = Symbol(s);
            return t;
        }();
        return table;
    }
    // The length symbol and its extra bits for each match length 3-258.
    static const std::array<Code, kMaxMatch + 1>& Lengths() {
        static const std::array<Code, kMaxMatch + 1> table = [] {
            static constexpr int kBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
            static constexpr int kExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
            std::array<Code, kMaxMatch + 1> t{};
            for (int len = 3; len <= 258; ++len) {
                int k = 28;
                while (kBase[k] > len) --k;
                const Code s = Symbol(257 + k);
                t[len] = {s.bits | static_cast<std::uint32_t>(len - kBase[k]) << s.count, s.count + kExtra[k]};
            }
            return t;
        }();
        return table;
    }
    static Code DistanceCode(std::size_t d) {
        std::size_t base = 1;
        for (int k = 0; k < 30; ++k) {
            const int extra = k < 4 ? 0 : k / 2 - 1;
            if (d < base + (std::size_t{1} << extra))
                return {Reversed(k, 5) | static_cast<std::uint32_t>(d - base) << 5, 5 + extra};
            base += std::size_t{1} << extra;
        }
        return {};  // beyond the window: never asked for
    }
    // How many of the next `room` bytes at a equal those at b (b before a: the copy may overlap).
    static std::size_t MatchLength(const std::uint8_t* a, const std::uint8_t* b, std::size_t room) {
        std::size_t len = 0;
        for (; len + 8 <= room; len += 8) {
            std::uint64_t x, y;
            std::memcpy(&x, a + len, 8);
            std::memcpy(&y, b + len, 8);
            if (x != y) {
                if constexpr (std::endian::native == std::endian::little)
                    return len + static_cast<std::size_t>(std::countr_zero(x ^ y)) / 8;
                else
                    return len + static_cast<std::size_t>(std::countl_zero(x ^ y)) / 8;
            }
        }
        while (len < room && a[len] == b[len]) ++len;
        return len;
    }
    // Whether the three bytes at a equal those at b; four are read, the line buffer has room for that.
    static bool SameThree(const std::uint8_t* a, const std::uint8_t* b) {
        std::uint32_t x, y;
        std::memcpy(&x, a, 4);
        std::memcpy(&y, b, 4);
        constexpr std::uint32_t kFirstThree = std::endian::native == std::endian::little ? 0x00FFFFFFu : 0xFFFFFF00u;
        return ((x ^ y) & kFirstThree) == 0;
    }
    void Reserve(std::size_t bytes) {
        if (out_.size() < used_ + bytes) out_.resize(used_ + bytes);
    }
    // Appends `count` bits (at most 31); whole 32-bit words go out as they fill, into room Reserve made.
    void Bits(std::uint32_t bits, int count) {
        acc_ |= static_cast<std::uint64_t>(bits) << pending_;
        pending_ += count;
        if (pending_ >= 32) {
            std::uint8_t* o = out_.data() + used_;
            o[0] = static_cast<std::uint8_t>(acc_);
            o[1] = static_cast<std::uint8_t>(acc_ >> 8);
            o[2] = static_cast<std::uint8_t>(acc_ >> 16);
            o[3] = static_cast<std::uint8_t>(acc_ >> 24);
            used_ += 4;
            acc_ >>= 32;
            pending_ -= 32;
        }
    }
    void Emit() {
        file_.Chunk("IDAT", out_.data(), used_);
        used_ = 0;
    }

    ChunkFile& file_;
    std::vector<std::uint8_t> out_;  // the compressed bytes of the coming chunk: the first used_ of them
    std::size_t used_ = 0;
    std::uint64_t acc_ = 0;
    int pending_ = 0;
    std::uint32_t adler_ = 1;
};

bool Opaque(const std::uint8_t* argb, int width, int height, int pitch) {
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(argb + static_cast<std::size_t>(y) * pitch);
        std::uint32_t all = 0xFF000000u;
        for (int x = 0; x < width; ++x) all &= row[x];
        if (all != 0xFF000000u) return false;
    }
    return true;
}
}  // namespace

bool WritePng(const std::string& path, const void* argb, int width, int height, int pitch, std::string* why) {
    if (width <= 0 || height <= 0) {
        if (why) *why = "empty picture";
        return false;
    }
    const auto* pixels = static_cast<const std::uint8_t*>(argb);
    // A screen is opaque: three bytes a pixel then, a quarter less to compress and store.
    const bool opaque = Opaque(pixels, width, height, pitch);
    const int channels = opaque ? 3 : 4;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!f) {
        if (why) *why = std::strerror(errno);
        return false;
    }
    ChunkFile file(f.get());
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    file.Write(kSignature, 8);
    std::uint8_t header[13];
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header + 4, static_cast<std::uint32_t>(height));
    header[8] = 8;                // bits per channel
    header[9] = opaque ? 2 : 6;   // RGB or RGBA
    header[10] = 0;               // deflate
    header[11] = 0;               // adaptive filtering
    header[12] = 0;               // not interlaced
    file.Chunk("IHDR", header, sizeof header);

    // Each line: filter byte 0 (none: the compressor's matches to the left and above do what the "sub"
    // and "up" filters would), then the pixels. Two lines, the one before first, so a match can reach up.
    const std::size_t lineBytes = static_cast<std::size_t>(width) * channels + 1;
    std::vector<std::uint8_t> lines(2 * lineBytes + 1);
    std::uint8_t* line = lines.data() + lineBytes;
    ScreenDeflate deflate(file);
    for (int y = 0; y < height; ++y) {
        if (y > 0) std::memcpy(lines.data(), line, lineBytes);
        const auto* src = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::size_t>(y) * pitch);
        std::uint8_t* o = line;
        *o++ = 0;
        if (opaque) {
            // Four bytes stored per pixel, the fourth overwritten by the next pixel (the buffer has room).
            for (int x = 0; x < width; ++x, o += 3) {
                const std::uint32_t p = src[x];
                if constexpr (std::endian::native == std::endian::little) {
                    // A, R, G, B from the top byte down, reversed (one instruction: compilers know the idiom)
                    // to B, G, R, A, shifted: R, G, B, 0 in memory.
                    const std::uint32_t swapped = p >> 24 | (p >> 8 & 0xFF00u) | (p << 8 & 0xFF0000u) | p << 24;
                    const std::uint32_t rgb = swapped >> 8;
                    std::memcpy(o, &rgb, 4);
                } else {
                    o[0] = static_cast<std::uint8_t>(p >> 16);
                    o[1] = static_cast<std::uint8_t>(p >> 8);
                    o[2] = static_cast<std::uint8_t>(p);
                }
            }
        } else {
            for (int x = 0; x < width; ++x, o += 4) {
                o[0] = static_cast<std::uint8_t>(src[x] >> 16);
                o[1] = static_cast<std::uint8_t>(src[x] >> 8);
                o[2] = static_cast<std::uint8_t>(src[x]);
                o[3] = static_cast<std::uint8_t>(src[x] >> 24);
            }
        }
        deflate.Line(line, lineBytes, y > 0, channels);
    }
    deflate.Finish();
    file.Chunk("IEND", nullptr, 0);
    if (!file.ok() || std::fclose(f.release()) != 0) {
        if (why) *why = "write failed";
        return false;
    }
    return true;
}
}  // namespace eng
