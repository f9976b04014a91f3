/*
 * Finds a picture's width and height without decoding it. A PNG has them at fixed offsets behind
 * its signature; a JPEG needs a walk over its segments. Be16 and Be32 do not check bounds, so the
 * length is tested before they are called.
 */
#include "bridge/PhotoImport.h"

namespace {
std::uint32_t Be32(std::string_view b, std::size_t at) {
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}
std::uint32_t Be16(std::string_view b, std::size_t at) {
    return (std::uint32_t(std::uint8_t(b[at])) << 8) | std::uint32_t(std::uint8_t(b[at + 1]));
}
}  // namespace

std::optional<PictureHeader> ReadPictureHeader(std::string_view b) {
    static constexpr char kPng[] = "\x89PNG\r\n\x1a\n";
    if (b.size() >= 24 && b.substr(0, 8) == std::string_view(kPng, 8) && b.substr(12, 4) == "IHDR") {
        std::uint32_t w = Be32(b, 16), h = Be32(b, 20);
        // Anything above 0x7fffffff would not fit the int fields.
        if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
        return PictureHeader{int(w), int(h), "png"};
    }
    if (b.size() >= 4 && std::uint8_t(b[0]) == 0xFF && std::uint8_t(b[1]) == 0xD8) {
        // Walk the segments to the first start-of-frame, which holds the size.
        std::size_t at = 2;
        while (at + 4 <= b.size()) {
            if (std::uint8_t(b[at]) != 0xFF) return std::nullopt;
            std::uint8_t marker = std::uint8_t(b[at + 1]);
            if (marker == 0xFF) {  // fill byte
                ++at;
                continue;
            }
            // These markers stand alone with no length field, so only their two bytes are skipped.
            if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
                at += 2;
                continue;
            }
            if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image data before any frame header
            std::uint32_t len = Be16(b, at + 2);
            if (len < 2) return std::nullopt;
            // C4, C8 and CC lie inside the range but do not start a frame, so they carry no
            // picture size.
            bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (sof) {
                // Marker, length, one precision byte, height and width take 2 + 2 + 1 + 2 + 2 = 9
                // bytes.
                if (at + 9 > b.size()) return std::nullopt;
                std::uint32_t h = Be16(b, at + 5), w = Be16(b, at + 7);
                if (w == 0 || h == 0) return std::nullopt;
                return PictureHeader{int(w), int(h), "jpeg"};
            }
            // The length counts its own two bytes but not the marker: a segment at 2 with length
            // 16 leads to 20.
            at += 2 + len;
        }
    }
    return std::nullopt;
}

