#include "engine/render/PngWriter.h"

#include <libdeflate.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace eng {
namespace {
std::uint8_t* Put32(std::uint8_t* out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) *out++ = static_cast<std::uint8_t>(v >> s);
    return out;
}

// A chunk around `n` data bytes already in place at out + 8: length, type, the data, the CRC of type and data.
std::uint8_t* Chunk(std::uint8_t* out, const char* type, std::size_t n) {
    Put32(out, static_cast<std::uint32_t>(n));
    std::memcpy(out + 4, type, 4);
    return Put32(out + 8 + n, libdeflate_crc32(0, out + 4, n + 4));
}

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
    // A screen is opaque: three bytes a pixel then, a quarter less for the compressor to go through.
    const bool opaque = Opaque(pixels, width, height, pitch);
    const std::size_t channels = opaque ? 3 : 4;
    // Each row: filter byte 0 (none: the compressor finds the flat areas and repeated rows by itself, and
    // the "up" or "sub" differences made it slower and the file larger), then the pixels.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * channels + 1;
    const std::size_t rawSize = rowBytes * height;
    std::unique_ptr<std::uint8_t[]> raw(new std::uint8_t[rawSize]);  // every byte is written below
    for (int y = 0; y < height; ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::size_t>(y) * pitch);
        std::uint8_t* o = raw.get() + rowBytes * y;
        *o++ = 0;
        if (opaque) {
            for (int x = 0; x < width; ++x, o += 3) {
                o[0] = static_cast<std::uint8_t>(src[x] >> 16);
                o[1] = static_cast<std::uint8_t>(src[x] >> 8);
                o[2] = static_cast<std::uint8_t>(src[x]);
            }
        } else {
            for (int x = 0; x < width; ++x, o += 4) {
                o[0] = static_cast<std::uint8_t>(src[x] >> 16);
                o[1] = static_cast<std::uint8_t>(src[x] >> 8);
                o[2] = static_cast<std::uint8_t>(src[x]);
                o[3] = static_cast<std::uint8_t>(src[x] >> 24);
            }
        }
    }
    // libdeflate's level 1: about as small as zlib's fastest level, in less time.
    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> packer(libdeflate_alloc_compressor(1),
                                                                                  libdeflate_free_compressor);
    if (!packer) {
        if (why) *why = "out of memory";
        return false;
    }
    // The whole file in one buffer, the compressed pixels packed straight into their chunk.
    constexpr std::size_t kBefore = 8 + (12 + 13) + 8, kAfter = 4 + 12;
    const std::size_t bound = libdeflate_zlib_compress_bound(packer.get(), rawSize);
    std::unique_ptr<std::uint8_t[]> file(new std::uint8_t[kBefore + bound + kAfter]);
    std::uint8_t* idat = file.get() + kBefore - 8;
    const std::size_t packedSize = libdeflate_zlib_compress(packer.get(), raw.get(), rawSize, idat + 8, bound);
    if (packedSize == 0) {
        if (why) *why = "compression failed";
        return false;
    }
    std::uint8_t* o = file.get();
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::memcpy(o, kSignature, 8);
    std::uint8_t* header = o + 8 + 8;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header + 4, static_cast<std::uint32_t>(height));
    header[8] = 8;                  // bits per channel
    header[9] = opaque ? 2 : 6;     // RGB or RGBA
    header[10] = 0;                 // deflate
    header[11] = 0;                 // adaptive filtering
    header[12] = 0;                 // not interlaced
    Chunk(o + 8, "IHDR", 13);
    o = Chunk(idat, "IDAT", packedSize);
    o = Chunk(o, "IEND", 0);
    const std::size_t fileSize = static_cast<std::size_t>(o - file.get());
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!f) {
        if (why) *why = std::strerror(errno);
        return false;
    }
    if (std::fwrite(file.get(), 1, fileSize, f.get()) != fileSize) {
        if (why) *why = "write failed";
        return false;
    }
    if (std::fclose(f.release()) != 0) {
        if (why) *why = "write failed";
        return false;
    }
    return true;
}
}  // namespace eng
