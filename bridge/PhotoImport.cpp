#include "bridge/PhotoImport.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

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
            if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
                at += 2;
                continue;
            }
            if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image data before any frame header
            std::uint32_t len = Be16(b, at + 2);
            if (len < 2) return std::nullopt;
            bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (sof) {
                if (at + 9 > b.size()) return std::nullopt;
                std::uint32_t h = Be16(b, at + 5), w = Be16(b, at + 7);
                if (w == 0 || h == 0) return std::nullopt;
                return PictureHeader{int(w), int(h), "jpeg"};
            }
            at += 2 + len;
        }
    }
    return std::nullopt;
}

std::string ImportPicture(const std::string& sourcePath, const std::string& targetPath) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(sourcePath, ec)) return "not a file";
    auto size = fs::file_size(sourcePath, ec);
    if (ec) return "cannot read its size";
    if (size > kPhotoMaxFileBytes) return "larger than " + std::to_string(kPhotoMaxFileBytes >> 20) + " MB";
    std::string bytes;
    {
        std::ifstream in(sourcePath, std::ios::binary);
        if (!in) return "cannot open it";
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (bytes.size() > kPhotoMaxFileBytes) return "grew while being read";
    }
    auto header = ReadPictureHeader(bytes);
    if (!header) return "not a PNG or JPEG picture";
    if (header->width > kPhotoMaxSide || header->height > kPhotoMaxSide)
        return "picture of " + std::to_string(header->width) + " x " + std::to_string(header->height) +
               " is too large";
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!decoded) return std::string("cannot decode it: ") + IMG_GetError();
    // What came out must match what the header promised.
    if (decoded->w != header->width || decoded->h != header->height) {
        SDL_FreeSurface(decoded);
        return "decoded size differs from its header";
    }
    double scale = std::min(1.0, double(kPhotoStoredSide) / std::max(decoded->w, decoded->h));
    int w = std::max(1, int(decoded->w * scale + 0.5)), h = std::max(1, int(decoded->h * scale + 0.5));
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    std::string error;
    if (!out) {
        error = std::string("no memory for the photo: ") + SDL_GetError();
    } else {
        SDL_SetSurfaceBlendMode(decoded, SDL_BLENDMODE_NONE);
        SDL_Rect dst{0, 0, w, h};
        if (SDL_BlitScaled(decoded, nullptr, out, &dst) != 0) error = std::string("cannot scale it: ") + SDL_GetError();
    }
    SDL_FreeSurface(decoded);
    if (error.empty()) {
        fs::path target(targetPath);
        if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
        std::string temp = targetPath + ".part";
        if (IMG_SavePNG(out, temp.c_str()) != 0) {
            error = std::string("cannot write the photo: ") + IMG_GetError();
            fs::remove(temp, ec);
        } else {
            fs::rename(temp, target, ec);
            if (ec) {
                error = "cannot put the photo in place: " + ec.message();
                fs::remove(temp, ec);
            }
        }
    }
    if (out) SDL_FreeSurface(out);
    return error;
}
