#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/Random.h"

// Taking several results from one draw is reading the draw's digits in a mixed base: together they are one
// multiply-shift into the product of their bounds, which is what makes them as uniform as that one.
TEST(Random, ResultsTakenFromOneDrawAreItsDigits) {
    eng::Random random(7);
    for (int trial = 0; trial < 2000; ++trial) {
        const std::uint64_t x = random.Next();
        // Bounds whose product stays within 2^32, from 1 up to large ones.
        std::vector<std::uint64_t> bounds;
        std::uint64_t product = 1;
        for (;;) {
            const std::uint64_t n = 1 + random.Next() % (trial % 3 == 0 ? 0xFFFFFFFFu : 80u);
            if (product * n > (std::uint64_t{1} << 32)) break;
            bounds.push_back(n);
            product *= n;
        }
        std::uint64_t bits = x, halves = x, digits = 0;
        for (std::uint64_t n : bounds) {
            const std::uint64_t d = eng::Random::TakeBelow(bits, n);
            ASSERT_LT(d, n);
            // The portable product gives the same digit and the same rest.
            ASSERT_EQ(eng::Random::TakeBelowIn32BitHalves(halves, n), d);
            ASSERT_EQ(halves, bits);
            digits = digits * n + d;
        }
        // floor(x * product / 2^64), the one multiply-shift into the product.
        std::uint64_t whole = x;
        const std::uint64_t once = eng::Random::TakeBelow(whole, product);
        ASSERT_EQ(digits, once) << "trial " << trial;
    }
}

// Fresh bits come exactly when the bounds taken from the current ones would multiply past 2^32.
TEST(Random, TakesDrawAgainOnlyWhenTheBoundsPassTwoToThe32) {
    EXPECT_EQ(eng::Random::Takes::PerDraw(2), 32);
    EXPECT_EQ(eng::Random::Takes::PerDraw(15), 8);   // a card column's fifteen places: two draws
    EXPECT_EQ(eng::Random::Takes::PerDraw(75), 5);
    EXPECT_EQ(eng::Random::Takes::PerDraw(65536), 2);
    EXPECT_EQ(eng::Random::Takes::PerDraw(65537), 1);
    struct Case {
        std::vector<std::uint32_t> bounds;
        int draws;
    };
    const Case cases[] = {
        {std::vector<std::uint32_t>(15, 15), 2},
        {std::vector<std::uint32_t>(16, 15), 2},
        {std::vector<std::uint32_t>(17, 15), 3},
        {{75, 74, 73, 72, 71, 70}, 2},  // 75 x ... x 71 fits, x 70 does not
        {{1, 1, 1}, 0},                 // bound 1 has one result and needs no bits
        {{4294967295u, 2, 2}, 2},       // a bound near 2^32 takes a draw of its own
    };
    for (const Case& c : cases) {
        eng::Random taken(11), counted(11);
        eng::Random::Takes takes;
        for (std::uint32_t n : c.bounds) ASSERT_LT(takes.Below(taken, n), n);
        for (int i = 0; i < c.draws; ++i) counted.Next();
        EXPECT_EQ(taken.Next(), counted.Next()) << c.bounds.size() << " bounds of " << c.bounds[0];
    }
}
