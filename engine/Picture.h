#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/Sprite.h"

struct SDL_Surface;

namespace eng {
// Pictures are decoded only once their declared size is known to be reasonable: a small file can declare
// 30000 x 30000 pixels and cost gigabytes to decode.
inline constexpr int kMaxPictureSide = 4096;

struct PictureSize {
    int width = 0;
    int height = 0;
    const char* format = "";
};
// The size a PNG or JPEG declares in its header, read without decoding; nothing for other or broken data.
std::optional<PictureSize> ReadPictureSize(std::string_view bytes);

// Decodes a PNG or JPEG of at most kMaxPictureSide on each side into a sprite named `name`. Null with the
// reason in *why for anything else (another format, a broken file, a picture that is too large).
SpritePtr DecodePicture(std::string_view bytes, const std::string& name, std::string* why = nullptr);
// The same without the size cap, for callers that check the header against limits of their own: a new
// surface (the caller frees it), or null with the reason.
SDL_Surface* DecodeSurface(std::string_view bytes, std::string* why = nullptr);
// The same checks on the header, but the pixels are decoded when the sprite's surface is first asked for
// (a damaged body is logged then, and the picture draws nothing): for packaged pictures, which a screen
// loads whether or not it ever shows them.
SpritePtr LoadPicture(std::string bytes, const std::string& name, std::string* why = nullptr);
// A surface's pixels in the renderer's form (converted to 32-bit ARGB; opaque without alpha or a colour
// key); null if the conversion fails. The surface stays the caller's.
std::unique_ptr<soft::Pixels> PixelsOfSurface(SDL_Surface* s);
}  // namespace eng
