#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {
// Seeded generator (xoshiro256**) with our own uniform functions, so a seed plays the same game on
// every standard library and platform.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint64_t Next();
    // Uniform in [0, 1).
    float Value() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
    double ValueDouble() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform integer in [min, max); min when the range is empty.
    int Range(int min, int max);
    // Uniform float in [min, max].
    float Range(float min, float max) { return min + (max - min) * Value(); }

private:
    std::uint64_t s_[4];
};
}  // namespace eng
