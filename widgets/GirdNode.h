#pragma once
#include <cstdint>

#include "engine/Math.h"

// One point of a lattice grid. Card cells derive from it and add their own state.
class GirdNode {
public:
    eng::Vec3 pos{0, 0, 1};  // world position
    std::uint8_t hori = 0;   // column
    std::uint8_t vert = 0;   // row
    std::uint8_t type = 0;   // free for the kind of grid
    std::int32_t index = 0;  // free for the kind of grid
};
