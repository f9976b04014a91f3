#include "bingo/NaturalBingo.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "bingo/BingoDeal.h"

namespace {
constexpr int kCentre = 12;
// The cells of each line, short lines padded with the centre (whose call is 0, so it never decides a line).
constexpr std::array<std::array<std::uint8_t, 5>, BingoPatterns::kLineCount> MakeLineCells() {
    std::array<std::array<std::uint8_t, 5>, BingoPatterns::kLineCount> out{};
    for (int l = 0; l < BingoPatterns::kLineCount; ++l) {
        int k = 0;
        for (int c = 0; c < 25; ++c)
            if ((BingoPatterns::kLineMasks[static_cast<std::size_t>(l)] & (1u << c)) && c != kCentre)
                out[static_cast<std::size_t>(l)][static_cast<std::size_t>(k++)] = static_cast<std::uint8_t>(c);
        for (; k < 5; ++k) out[static_cast<std::size_t>(l)][static_cast<std::size_t>(k)] = kCentre;
    }
    return out;
}
constexpr auto kLineCells = MakeLineCells();
// The 24 cells besides the centre.
constexpr std::array<int, 24> kOffCentre{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                         13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
}  // namespace

NaturalBingo::NaturalBingo(int cards, std::uint64_t seed) : cards_(std::clamp(cards, 1, 4)), random_(seed) {
    for (int i = 0; i < kBalls; ++i) places_[i] = static_cast<std::uint8_t>(i + 1);
    for (int c = 0; c < cards_; ++c) BingoDeal::DealCard(random_, numbers_[c]);
    NewGame();
}

void NaturalBingo::NewGame() {
    if (++game_ == 0) {
        // After four billion games the stamps could repeat: start them over.
        std::fill(std::begin(stamp_), std::end(stamp_), 0u);
        game_ = 1;
    }
    // The places need no reset: a Fisher-Yates step from any arrangement draws uniformly.
    handed_ = 0;
    if (cards_ > 1)
        for (int c = 0; c < cards_; ++c) BingoDeal::DealCard(random_, numbers_[c]);
    for (int c = 0; c < cards_; ++c) CardCalls(c, calls_[c]);
    loneStamped_ = false;
}

int NaturalBingo::CallOf(int n) {
    if (cards_ == 1 && !loneStamped_) {
        for (int i = 0; i < 25; ++i) {
            if (i == kCentre) continue;
            stamp_[numbers_[0][i]] = game_;
            call_[numbers_[0][i]] = calls_[0][i];
        }
        loneStamped_ = true;
    }
    return PlaceOf(n);
}

int NaturalBingo::NextPlace() {
    const int j = handed_ + static_cast<int>(takes_.Below(random_, static_cast<std::uint32_t>(kBalls - handed_)));
    std::swap(places_[handed_], places_[j]);
    return places_[handed_++];
}

int NaturalBingo::Draw(int n) {
    stamp_[n] = game_;
    call_[n] = static_cast<std::uint8_t>(NextPlace());
    return call_[n];
}

void NaturalBingo::CardCalls(int c, Calls& out) {
    out[kCentre] = 0;
    if (c == 0 && cards_ == 1) {
        // A lone card's numbers are all new to the game and nobody asks for them again: its 24 cells take
        // the next 24 places directly. Worked on locals, which the compiler keeps in registers (a byte
        // store into a member could alias every other member).
        eng::Random random = random_;
        Calls calls;
        LoneCardCalls(random, places_, calls);
        random_ = random;
        handed_ = 24;
        std::memcpy(out, calls, sizeof calls);
        return;
    }
    for (int i = 0; i < 25; ++i)
        if (i != kCentre) out[i] = static_cast<std::uint8_t>(PlaceOf(numbers_[c][i]));
}

template <class Place>
inline void NaturalBingo::LoneCardCalls(eng::Random& random, Place* places, Calls& calls) {
    calls[kCentre] = 0;
    // Unrolled, the points where fresh bits are drawn are known to the compiler.
    eng::Random::Takes takes;
#pragma GCC unroll 24
    for (int handed = 0; handed < 24; ++handed) {
        const int j = handed + static_cast<int>(takes.Below(random, static_cast<std::uint32_t>(kBalls - handed)));
        std::swap(places[handed], places[j]);
        calls[kOffCentre[static_cast<std::size_t>(handed)]] = static_cast<std::uint8_t>(places[handed]);
    }
}

void NaturalBingo::PlayFirstPatterns(long long games, std::array<long long, kBalls + 1>& firstAt) {
    if (games <= 0) return;
    if (cards_ > 1) {
        for (long long g = 0; g < games; ++g) ++firstAt[static_cast<std::size_t>(PlayFirstPattern())];
        return;
    }
    // NewGame and FirstPattern of a lone card, game after game, on locals.
    eng::Random random = random_;
    // The places in whole words while the games run: the shuffle's swaps are faster on them than on bytes.
    std::uint32_t places[kBalls];
    std::copy(std::begin(places_), std::end(places_), places);
    Calls calls;
    for (long long g = 0; g < games; ++g) {
        if (++game_ == 0) {
            std::fill(std::begin(stamp_), std::end(stamp_), 0u);
            game_ = 1;
        }
        LoneCardCalls(random, places, calls);
        ++firstAt[static_cast<std::size_t>(FirstLine(calls))];
    }
    random_ = random;
    for (int i = 0; i < kBalls; ++i) places_[i] = static_cast<std::uint8_t>(places[i]);
    std::memcpy(calls_[0], calls, sizeof calls);
    handed_ = 24;
    loneStamped_ = false;
}

int NaturalBingo::FirstLine(const Calls& calls) {
    int first = kBalls;
#pragma GCC unroll 16
    for (const auto& line : kLineCells) {
        int last = 0;
#pragma GCC unroll 5
        for (std::uint8_t cell : line) last = std::max<int>(last, calls[cell]);
        first = std::min(first, last);
    }
    return first;
}

int NaturalBingo::FirstPattern() {
    int first = kBalls;
    for (int c = 0; c < cards_; ++c) first = std::min(first, FirstLine(calls_[c]));
    return first;
}

std::uint32_t NaturalBingo::MaskAfter(int c, int calls) {
    std::uint32_t mask = 0;
    for (int i = 0; i < 25; ++i) mask |= (calls_[c][i] <= calls ? 1u : 0u) << i;
    return mask;
}
