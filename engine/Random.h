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
    // Inline: the simulator draws tens of millions a second.
    std::uint64_t Next() {
        const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = Rotl(s_[3], 45);
        return result;
    }
    // Uniform in [0, 1).
    float Value() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
    double ValueDouble() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform integer in [min, max); min when the range is empty.
    int Range(int min, int max) {
        if (max <= min) return min;
        // Lemire's multiply-shift; the bias is below 2^-32 for our small ranges.
        std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
        return min + static_cast<int>((Next() >> 32) * span >> 32);
    }
    // Uniform float in [min, max].
    float Range(float min, float max) { return min + (max - min) * Value(); }

    // A uniform integer below n (n below 2^32) taken from bits, leaving in bits what is left to draw from:
    // the high word of bits x n is the result and the low word the rest (Lemire's multiply-shift, chained).
    // Results taken one after another from one 64-bit draw are its digits in a mixed base, so together they
    // are as uniform as one multiply-shift into the product of their bounds.
    static std::uint64_t TakeBelow(std::uint64_t& bits, std::uint64_t n) {
#if defined(__SIZEOF_INT128__)
        const unsigned __int128 product = static_cast<unsigned __int128>(bits) * n;
        bits = static_cast<std::uint64_t>(product);
        return static_cast<std::uint64_t>(product >> 64);
#else
        return TakeBelowIn32BitHalves(bits, n);
#endif
    }
    // The same product in 32-bit halves, for targets without 128-bit integers.
    static std::uint64_t TakeBelowIn32BitHalves(std::uint64_t& bits, std::uint64_t n) {
        const std::uint64_t low = (bits & 0xffffffffu) * n, high = (bits >> 32) * n + (low >> 32);
        bits = (high << 32) | (low & 0xffffffffu);
        return high >> 32;
    }

    // Uniform integers below small bounds, several from each 64-bit draw: fresh bits are drawn whenever the
    // bounds taken from the current ones would multiply past 2^32. So the results of one draw come up
    // together as often as they should to within 2^-32 of their chance (Range is off by up to bound/2^32
    // for each single one), and a shuffle of 15 places costs two draws instead of fifteen.
    struct Takes {
        // Uniform in [0, n) for n from 1 to 2^32 - 1, from this generator's draws.
        std::uint32_t Below(Random& random, std::uint32_t n) {
            if (budget * n > kBudget) {
                bits = random.Next();
                budget = 1;
            }
            budget *= n;
            return static_cast<std::uint32_t>(TakeBelow(bits, n));
        }
        // How many results below a fixed bound n (2 or more) come from each draw: a loop over a bound known
        // beforehand can draw every that many results, the same draws Below makes.
        static constexpr int PerDraw(std::uint64_t n) {
            int k = 0;
            for (std::uint64_t spent = n; spent <= kBudget; spent *= n) ++k;
            return k;
        }
        static constexpr std::uint64_t kBudget = std::uint64_t{1} << 32;
        std::uint64_t bits = 0;
        std::uint64_t budget = kBudget;  // spent: the first bound above 1 draws
    };

private:
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t s_[4];
};
}  // namespace eng
