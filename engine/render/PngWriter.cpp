#include "engine/render/PngWriter.h"

#include <libdeflate.h>

#include <cstdint>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace eng {
namespace {
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

// A chunk: length, type, data, and the CRC of type and data.
void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data, std::size_t n) {
    Put32(out, static_cast<std::uint32_t>(n));
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + n);
    Put32(out, libdeflate_crc32(0, out.data() + start, n + 4));
}
}  // namespace

bool WritePng(const std::string& path, const void* argb, int width, int height, int pitch, std::string* why) {
    if (width <= 0 || height <= 0) {
        if (why) *why = "empty picture";
        return false;
    }
    // Each row: filter byte 2 ("up": the difference to the pixel above, which turns repeated rows, flat
    // areas and horizontal gradients into runs for the compressor), then RGBA.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4 + 1;
    // Not cleared first: every byte is written below.
    std::unique_ptr<std::uint8_t[]> raw(new std::uint8_t[rowBytes * height]);
    const std::size_t rawSize = rowBytes * height;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * 4), above(rgba.size(), 0);
    for (int y = 0; y < height; ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb) +
                                                                 static_cast<std::size_t>(y) * pitch);
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = src[x];
            std::uint8_t* o = rgba.data() + x * 4;
            o[0] = static_cast<std::uint8_t>(p >> 16);
            o[1] = static_cast<std::uint8_t>(p >> 8);
            o[2] = static_cast<std::uint8_t>(p);
            o[3] = static_cast<std::uint8_t>(p >> 24);
        }
        std::uint8_t* row = raw.get() + rowBytes * y;
        row[0] = 2;
        for (std::size_t i = 0; i < rgba.size(); ++i) row[1 + i] = static_cast<std::uint8_t>(rgba[i] - above[i]);
        above.swap(rgba);
    }
    // libdeflate's level 1: about as small as zlib's fastest level, in less time.
    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> packer(libdeflate_alloc_compressor(1),
                                                                                  libdeflate_free_compressor);
    if (!packer) {
        if (why) *why = "out of memory";
        return false;
    }
    const std::size_t bound = libdeflate_zlib_compress_bound(packer.get(), rawSize);
    std::unique_ptr<std::uint8_t[]> packed(new std::uint8_t[bound]);
    const std::size_t packedSize = libdeflate_zlib_compress(packer.get(), raw.get(), rawSize, packed.get(), bound);
    if (packedSize == 0) {
        if (why) *why = "compression failed";
        return false;
    }
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::uint8_t header[13];
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(width) >> (24 - 8 * i));
        header[4 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(height) >> (24 - 8 * i));
    }
    header[8] = 8;   // bits per channel
    header[9] = 6;   // RGBA
    header[10] = 0;  // deflate
    header[11] = 0;  // adaptive filtering
    header[12] = 0;  // not interlaced
    Chunk(png, "IHDR", header, sizeof header);
    Chunk(png, "IDAT", packed.get(), packedSize);
    Chunk(png, "IEND", nullptr, 0);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!f) {
        if (why) *why = std::strerror(errno);
        return false;
    }
    if (std::fwrite(png.data(), 1, png.size(), f.get()) != png.size()) {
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
