#pragma once
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

#include "engine/Random.h"

// The card deal on small arrays, for the simulator's hot loops. It is the same rule as the number source's
// (PlayerDataMannager::CreateNumbersForRange with a fresh pool), draw for draw: each column's fifteen
// numbers in ascending order, shuffled the way the game shuffles a list (CommonTools::RandomConfuseList:
// every position swapped with a uniformly chosen one, in order), and the first five of them to rows 0..4.
// A test holds the two equal over many seeds.
namespace BingoDeal {
// Each column's numbers in ascending order (a sixteenth byte so that a column is copied in one go).
struct Columns {
    std::uint8_t numbers[5][16];
};
constexpr Columns kColumns = [] {
    Columns c{};
    for (int h = 0; h < 5; ++h)
        for (int i = 0; i < 15; ++i) c.numbers[h][i] = static_cast<std::uint8_t>(15 * h + 1 + i);
    return c;
}();

// numbers[h * 5 + v]: the number of column h, row v (cell order). Out of line on purpose: on its own the
// compiler keeps each draw's running product in registers; inlined into a larger function it went through
// the stack at every swap.
[[gnu::noinline]] inline void DealCard(eng::Random& random, std::span<std::uint8_t, 25> numbers) {
    for (int h = 0; h < 5; ++h) {
        std::uint8_t column[16];
        std::memcpy(column, kColumns.numbers[h], sizeof column);
        // The draws eng::Random::Takes makes for fifteen places below 15, with the count per draw known here.
        // Both are drawn first (nothing else draws in between, so they are the same draws): the generator's
        // state is then written back before the swaps and leaves the registers to them.
        constexpr int kPerDraw = eng::Random::Takes::PerDraw(15);
        constexpr int kDraws = (15 + kPerDraw - 1) / kPerDraw;
        std::uint64_t draws[kDraws];
        for (auto& d : draws) d = random.Next();
        std::uint64_t bits = 0;
#pragma GCC unroll 15
        for (int i = 0; i < 15; ++i) {
            if (i % kPerDraw == 0) bits = draws[i / kPerDraw];
            std::swap(column[i], column[eng::Random::TakeBelow(bits, 15)]);
        }
        for (int v = 0; v < 5; ++v) numbers[static_cast<std::size_t>(h * 5 + v)] = column[v];
    }
}
}  // namespace BingoDeal
