#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Math.h"

struct SDL_Surface;

namespace eng {
namespace soft {
struct Pixels;
}
// A picture: 32-bit ARGB pixels, with a pivot and a pixels-per-world-unit scale.
struct Sprite {
    int width = 0;
    int height = 0;
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    std::string name;

    // The pixels, in the form the renderer draws from (it shares them; there is no second copy); null if
    // they could not be decoded. A picture loaded from a file knows its size from the file's header and
    // is decoded the first time its pixels are asked for: a screen builds every picture it may show (a
    // carousel's far pages, a hidden panel), and most are never drawn. Main thread only.
    const std::shared_ptr<const soft::Pixels>& pixels() const;
    // The same pixels seen as an SDL surface (ARGB8888, or RGB888 when opaque), for SDL's own uses; it
    // points into pixels() and must not be drawn into.
    SDL_Surface* surface() const;
    static std::shared_ptr<Sprite> FromPixels(std::unique_ptr<soft::Pixels> pixels, std::string name);
    // The surface's pixels, converted; the surface is freed. Null for a null surface or a failed conversion.
    static std::shared_ptr<Sprite> FromSurface(SDL_Surface* owned, std::string name);
    // A picture of width x height whose pixels `decode` makes when first needed, or null with the reason,
    // which is logged once.
    using Decoder = std::function<std::unique_ptr<soft::Pixels>(std::string* why)>;
    static std::shared_ptr<Sprite> Deferred(int width, int height, std::string name, Decoder decode);
    // A copy resampled (bilinear) to width x height pixels, or null. A picture shown at one size for a
    // long time is cheaper drawn from a copy of that size than stretched again every frame.
    std::shared_ptr<Sprite> ScaledCopy(int toWidth, int toHeight) const;

private:
    mutable std::shared_ptr<const soft::Pixels> pixels_;
    mutable std::shared_ptr<SDL_Surface> surface_;  // a view of pixels_, made when first asked for
    mutable Decoder decode_;                        // until the first call of pixels()
};
using SpritePtr = std::shared_ptr<Sprite>;
}  // namespace eng
