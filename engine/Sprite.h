#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Math.h"

struct SDL_Surface;

namespace eng {
// A picture: pixels on an SDL surface, with a pivot and a pixels-per-world-unit scale.
struct Sprite {
    int width = 0;
    int height = 0;
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    std::string name;

    // The pixels; null if they could not be decoded. A picture loaded from a file knows its size from the
    // file's header and is decoded the first time its pixels are asked for: a screen builds every picture
    // it may show (a carousel's far pages, a hidden panel), and most are never drawn. Main thread only.
    SDL_Surface* surface() const;
    static std::shared_ptr<Sprite> FromSurface(SDL_Surface* owned, std::string name);
    // A picture of width x height whose pixels `decode` makes when first needed: a new surface (owned by
    // the sprite from then on), or null with the reason, which is logged once.
    using Decoder = std::function<SDL_Surface*(std::string* why)>;
    static std::shared_ptr<Sprite> Deferred(int width, int height, std::string name, Decoder decode);
    // A copy resampled (bilinear) to width x height pixels, or null. A picture shown at one size for a
    // long time is cheaper drawn from a copy of that size than stretched again every frame.
    std::shared_ptr<Sprite> ScaledCopy(int toWidth, int toHeight) const;

private:
    mutable std::shared_ptr<SDL_Surface> surface_;
    mutable Decoder decode_;  // until the first call of surface()
};
using SpritePtr = std::shared_ptr<Sprite>;
}  // namespace eng
