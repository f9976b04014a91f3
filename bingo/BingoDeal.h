#pragma once
#include <cstdint>
#include <utility>

#include "engine/Random.h"

// The card deal on small arrays, for the simulator's hot loops. It is the same rule as
// RaltoGird::DealNumbers, draw for draw: each column's fifteen numbers in ascending order, shuffled the
// way the number source shuffles (every position swapped with a uniformly chosen one, in order), and the
// first five of them to rows 0..4. A test holds the two equal over many seeds.
namespace BingoDeal {
// numbers[h * 5 + v]: the number of column h, row v (cell order).
inline void DealCard(eng::Random& random, std::uint8_t (&numbers)[25]) {
    for (int h = 0; h < 5; ++h) {
        std::uint8_t column[15];
        for (int i = 0; i < 15; ++i) column[i] = static_cast<std::uint8_t>(15 * h + 1 + i);
        for (int i = 0; i < 15; ++i) std::swap(column[i], column[random.Range(0, 15)]);
        for (int v = 0; v < 5; ++v) numbers[h * 5 + v] = column[v];
    }
}
}  // namespace BingoDeal
