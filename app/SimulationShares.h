#pragma once
#include <algorithm>
#include <cstdint>
#include <thread>

// How a simulation shares its work out over players and threads, and where each player's random stream
// comes from. Plan mode and the screen path use these same rules, so both ways play the same histories
// (how many rounds a player has behind it decides its targets) and no figure depends on the thread count.
namespace simulation {
inline constexpr int kDefaultPlayers = 64;
// What is being played salts the stream, so plan mode, natural games, the baseline and the screen path
// are independent samples.
inline constexpr std::uint64_t kSaltPlan = 1, kSaltNatural = 2, kSaltBaseline = 3, kSaltScreen = 4;

inline std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}
// Each player's stream comes from the run's seed, what is being played and the player's number alone.
inline std::uint64_t PlayerSeed(std::uint64_t seed, std::uint64_t salt, int player) {
    return SplitMix(SplitMix(seed ^ (salt << 56)) + static_cast<std::uint64_t>(player));
}
inline int PlayersFor(int requested, long long work) {
    long long p = requested > 0 ? requested : kDefaultPlayers;
    p = std::min<long long>(p, std::max<long long>(work, 1));
    return static_cast<int>(std::max<long long>(p, 1));
}
inline long long ShareOf(long long work, int players, int p) {
    return work / players + (p < work % players ? 1 : 0);
}
inline int JobsFor(int requested, int players) {
    int j = requested > 0 ? requested : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::max(1, std::min(j, players));
}
}  // namespace simulation
