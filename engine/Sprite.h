#pragma once
#include <memory>
#include <string>

#include "engine/Math.h"

struct SDL_Surface;

namespace eng {
// A picture: pixels on an SDL surface, with a pivot and a pixels-per-world-unit scale.
struct Sprite {
    std::shared_ptr<SDL_Surface> surface;
    int width = 0;
    int height = 0;
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    std::string name;
    static std::shared_ptr<Sprite> FromSurface(SDL_Surface* owned, std::string name);
    // A copy resampled (bilinear) to width x height pixels, or null. A picture shown at one size for a
    // long time is cheaper drawn from a copy of that size than stretched again every frame.
    std::shared_ptr<Sprite> ScaledCopy(int toWidth, int toHeight) const;
};
using SpritePtr = std::shared_ptr<Sprite>;
}  // namespace eng
