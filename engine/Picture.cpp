#include "engine/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>

#include "engine/platform/SharedLibrary.h"
#include "engine/render/PngReader.h"
#include "engine/render/SoftBlend.h"

namespace eng {
namespace {
std::uint32_t Be(std::string_view b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<std::uint8_t>(b[at + i]);
    return v;
}
}  // namespace

std::optional<PictureSize> ReadPictureSize(std::string_view b) {
    static constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
    if (b.size() >= 24 && b.substr(0, 8) == kPng && b.substr(12, 4) == "IHDR") {
        std::uint32_t w = Be(b, 16, 4), h = Be(b, 20, 4);
        if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
        return PictureSize{static_cast<int>(w), static_cast<int>(h), "PNG"};
    }
    if (b.size() >= 4 && static_cast<std::uint8_t>(b[0]) == 0xFF && static_cast<std::uint8_t>(b[1]) == 0xD8) {
        // The size sits in the first start-of-frame segment; walk the segments before it.
        std::size_t at = 2;
        while (at + 4 <= b.size()) {
            if (static_cast<std::uint8_t>(b[at]) != 0xFF) return std::nullopt;
            std::uint8_t marker = static_cast<std::uint8_t>(b[at + 1]);
            if (marker == 0xFF) {  // fill byte
                ++at;
                continue;
            }
            if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
                at += 2;
                continue;
            }
            if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image data before any frame
            std::uint32_t len = Be(b, at + 2, 2);
            if (len < 2) return std::nullopt;
            bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame) {
                if (at + 9 > b.size()) return std::nullopt;
                std::uint32_t h = Be(b, at + 5, 2), w = Be(b, at + 7, 2);
                if (w == 0 || h == 0) return std::nullopt;
                return PictureSize{static_cast<int>(w), static_cast<int>(h), "JPG"};
            }
            at += 2 + len;
        }
    }
    return std::nullopt;
}

std::unique_ptr<soft::Pixels> PixelsOfSurface(SDL_Surface* s) {
    // A picture without alpha or a colour key draws opaque.
    const bool opaque = !SDL_ISPIXELFORMAT_ALPHA(s->format->format) && !SDL_HasColorKey(s);
    const Uint32 format = s->format->format;
    const bool direct = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
    SDL_Surface* argb = direct ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    std::unique_ptr<soft::Pixels> pixels;
    if (argb && SDL_LockSurface(argb) == 0) {
        pixels = std::make_unique<soft::Pixels>(argb->pixels, argb->w, argb->h, argb->pitch, opaque);
        SDL_UnlockSurface(argb);
    }
    if (argb && argb != s) SDL_FreeSurface(argb);
    return pixels;
}

namespace {
// SDL_image's decoder, from its library opened the first time a picture needs it: it and the codecs it
// links (JPEG, TIFF, WebP and more) cost every start of the program a few milliseconds, and the packaged
// pictures never need it. The library brings its own SDL, which need not be ours (the headless build links
// SDL statically): what it makes is copied into a surface of ours and handed back to it to free.
struct GeneralDecoder {
    decltype(&::IMG_LoadTyped_RW) load = nullptr;
    decltype(&::SDL_ConvertSurfaceFormat) convert = nullptr;
    decltype(&::SDL_HasColorKey) hasColorKey = nullptr;
    decltype(&::SDL_FreeSurface) freeSurface = nullptr;
    decltype(&::SDL_GetError) error = nullptr;
    std::string missing;  // why it cannot be used, or empty

    // Null (and *why says it) when the library or one of its functions is missing. Looked for once.
    static const GeneralDecoder* Get(std::string* why) {
        static const GeneralDecoder decoder = [] {
            GeneralDecoder d;
            platform::SharedLibrary library(platform::PictureLibraryFiles());
            const bool found = library.Find(d.load, "IMG_LoadTyped_RW") &&
                               library.Find(d.convert, "SDL_ConvertSurfaceFormat") &&
                               library.Find(d.hasColorKey, "SDL_HasColorKey") && library.Find(d.freeSurface, "SDL_FreeSurface") &&
                               library.Find(d.error, "SDL_GetError");
            if (!found) d.missing = "no picture library (" + library.error() + ")";
            return d;
        }();
        if (!decoder.missing.empty()) *why = decoder.missing;
        return decoder.missing.empty() ? &decoder : nullptr;
    }

    // The picture's pixels (as PixelsOfSurface makes them), every call on SDL_image's surfaces made
    // through its own SDL.
    std::unique_ptr<soft::Pixels> Decode(std::string_view bytes, const char* format, std::string* why) const {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (!rw) {
            *why = SDL_GetError();
            return nullptr;
        }
        SDL_Surface* theirs = load(rw, 0, format);
        SDL_RWclose(rw);
        if (!theirs) {
            *why = error();  // SDL_image reports through its SDL's error
            return nullptr;
        }
        const bool opaque = !SDL_ISPIXELFORMAT_ALPHA(theirs->format->format) && !hasColorKey(theirs);
        const Uint32 kind = theirs->format->format;
        const bool direct = kind == SDL_PIXELFORMAT_ARGB8888 || kind == SDL_PIXELFORMAT_RGB888;
        SDL_Surface* argb = direct ? theirs : convert(theirs, SDL_PIXELFORMAT_ARGB8888, 0);
        std::unique_ptr<soft::Pixels> pixels;
        if (argb)
            pixels = std::make_unique<soft::Pixels>(argb->pixels, argb->w, argb->h, argb->pitch, opaque);
        else
            *why = std::string("could not be converted: ") + error();
        if (argb && argb != theirs) freeSurface(argb);
        freeSurface(theirs);
        return pixels;
    }
};

// Most PNGs take the short way; the rest, and JPEGs, go to SDL_image, decoded as what the header says
// they are (`format`), so no other decoder gets to read the bytes, and converted.
std::unique_ptr<soft::Pixels> DecodePixels(std::string_view bytes, const char* format, std::string* why) {
    if (std::strcmp(format, "PNG") == 0) {
        std::string reason;
        if (auto p = DecodeCommonPng(bytes, &reason)) return p;
        if (reason != "unsupported") {
            *why = reason;
            return nullptr;
        }
    }
    const GeneralDecoder* decoder = GeneralDecoder::Get(why);
    return decoder ? decoder->Decode(bytes, format, why) : nullptr;
}

// The header's size, or null with the reason the picture is refused.
std::optional<PictureSize> CheckedSize(std::string_view bytes, std::string* why) {
    auto size = ReadPictureSize(bytes);
    if (!size) {
        if (why) *why = bytes.empty() ? "no data" : "not a PNG or JPEG picture";
        return std::nullopt;
    }
    if (size->width > kMaxPictureSide || size->height > kMaxPictureSide) {
        if (why)
            *why = std::string(size->format) + " of " + std::to_string(size->width) + " x " +
                   std::to_string(size->height) + " pixels is larger than " + std::to_string(kMaxPictureSide) +
                   " x " + std::to_string(kMaxPictureSide);
        return std::nullopt;
    }
    return size;
}
}  // namespace

namespace {
// Any picture whose header is readable, decoded: the pixels, or null with the reason.
std::unique_ptr<soft::Pixels> DecodeWhole(std::string_view bytes, std::string* why) {
    auto size = ReadPictureSize(bytes);
    if (!size) {
        if (why) *why = bytes.empty() ? "no data" : "not a PNG or JPEG picture";
        return nullptr;
    }
    std::string reason;
    std::unique_ptr<soft::Pixels> p = DecodePixels(bytes, size->format, &reason);
    if (!p) {
        if (why) *why = "could not be decoded: " + reason;
        return nullptr;
    }
    if (p->width != size->width || p->height != size->height) {
        if (why) *why = "decoded size differs from its header";
        return nullptr;
    }
    return p;
}
}  // namespace

SDL_Surface* DecodeSurface(std::string_view bytes, std::string* why) {
    std::unique_ptr<soft::Pixels> p = DecodeWhole(bytes, why);
    if (!p) return nullptr;
    // A surface of its own (the caller frees it): 32-bit RGB when the picture is opaque, else ARGB.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, p->width, p->height, 32,
                                                    p->opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        if (why) *why = std::string("out of memory: ") + SDL_GetError();
        return nullptr;
    }
    for (int y = 0; y < p->height; ++y)
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch, p->Row(y),
                    static_cast<std::size_t>(p->width) * 4);
    return s;
}

SpritePtr DecodePicture(std::string_view bytes, const std::string& name, std::string* why) {
    if (!CheckedSize(bytes, why)) return nullptr;
    return Sprite::FromPixels(DecodeWhole(bytes, why), name);
}

SpritePtr LoadPicture(std::string bytes, const std::string& name, std::string* why) {
    auto size = CheckedSize(bytes, why);
    if (!size) return nullptr;
    const char* format = size->format;
    return Sprite::Deferred(size->width, size->height, name, [bytes = std::move(bytes), format](std::string* why) {
        return DecodePixels(bytes, format, why);
    });
}
}  // namespace eng
