#include "bingo/NaturalBingo.h"

#include <algorithm>
#include <bit>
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
                out[static_cast<std::size_t>(l)][static_cast<std::size_t>(k++)] =
                    static_cast<std::uint8_t>(c);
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
    // The places need no reset: a Fisher-Yates step from any arrangement draws uniformly.
    takes_ = {};
    known_[0] = known_[1] = 0;
    loneStamped_ = false;
    if (cards_ > 1) {
        handed_ = SeveralCardsCalls(random_, places_, cards_, numbers_, call_, known_, calls_);
        return;
    }
    // A lone card's numbers are all new to the game and nobody asks for them again: its 24 cells take the
    // next 24 places directly. Worked on locals, which the compiler keeps in registers (a byte store into a
    // member could alias every other member).
    eng::Random random = random_;
    Calls calls;
    LoneCardCalls(random, places_, calls);
    random_ = random;
    handed_ = 24;
    std::memcpy(calls_[0], calls, sizeof calls);
}

int NaturalBingo::CallOf(int n) {
    if (cards_ == 1 && !loneStamped_) {
        for (int i : kOffCentre) {
            const int number = numbers_[0][i];
            MarkKnown(number);
            call_[number] = calls_[0][i];
        }
        loneStamped_ = true;
    }
    if (!IsKnown(n)) {
        MarkKnown(n);
        call_[n] = static_cast<std::uint8_t>(NextPlace());
    }
    return call_[n];
}

int NaturalBingo::NextPlace() {
    const int j =
        handed_ + static_cast<int>(takes_.Below(random_, static_cast<std::uint32_t>(kBalls - handed_)));
    std::swap(places_[handed_], places_[j]);
    return places_[handed_++];
}

template <class Place>
int NaturalBingo::SeveralCardsCalls(eng::Random& random, Place* places, int cards,
                                    std::uint8_t (*numbers)[25], std::uint8_t* callOf, Known& known,
                                    Calls* calls) {
    for (int c = 0; c < cards; ++c) BingoDeal::DealCard(random, numbers[c]);
    // The numbers on the cards as bits: columns 0..3 (1..60) in one word, column 4 (61..75) in the other.
    std::uint64_t low = 0, high = 0;
    for (int c = 0; c < cards; ++c) {
#pragma GCC unroll 24
        for (int k = 0; k < 24; ++k) {
            const int cell = kOffCentre[static_cast<std::size_t>(k)];
            if (cell < 20)
                low |= std::uint64_t{1} << (numbers[c][cell] - 1);
            else
                high |= std::uint64_t{1} << (numbers[c][cell] - 61);
        }
    }
    known[0] = low;
    known[1] = high;
    // One step of the shuffle for each of them, in the order of their numbers.
    eng::Random::Takes takes;
    int handed = 0;
    auto place = [&](int n) {
        const int j =
            handed + static_cast<int>(takes.Below(random, static_cast<std::uint32_t>(kBalls - handed)));
        // The swap with the chosen place held in a register (j may be `handed` itself).
        const Place chosen = places[j];
        places[j] = places[handed];
        places[handed++] = chosen;
        callOf[n] = static_cast<std::uint8_t>(chosen);
    };
    for (; low != 0; low &= low - 1) place(std::countr_zero(low) + 1);
    for (; high != 0; high &= high - 1) place(std::countr_zero(high) + 61);
    for (int c = 0; c < cards; ++c) {
        calls[c][kCentre] = 0;
#pragma GCC unroll 24
        for (int cell : kOffCentre) calls[c][cell] = callOf[numbers[c][cell]];
    }
    return handed;
}

template <class Place>
inline void NaturalBingo::LoneCardCalls(eng::Random& random, Place* places, Calls& calls) {
    calls[kCentre] = 0;
    // Unrolled, the points where fresh bits are drawn are known to the compiler.
    eng::Random::Takes takes;
#pragma GCC unroll 24
    for (int handed = 0; handed < 24; ++handed) {
        const int j =
            handed + static_cast<int>(takes.Below(random, static_cast<std::uint32_t>(kBalls - handed)));
        std::swap(places[handed], places[j]);
        calls[kOffCentre[static_cast<std::size_t>(handed)]] = static_cast<std::uint8_t>(places[handed]);
    }
}

void NaturalBingo::PlayFirstPatterns(long long games, std::array<long long, kBalls + 1>& firstAt) {
    if (games <= 0) return;
    // NewGame and FirstPattern, game after game, on locals.
    eng::Random random = random_;
    // The places in whole words while the games run: the shuffle's swaps are faster on them than on bytes.
    std::uint32_t places[kBalls];
    std::copy(std::begin(places_), std::end(places_), places);
    if (cards_ > 1) {
        std::uint8_t numbers[4][25];
        std::uint8_t callOf[kBalls + 1] = {};
        Known known;
        Calls calls[4];
        int handed = 0;
        for (long long g = 0; g < games; ++g) {
            handed = SeveralCardsCalls(random, places, cards_, numbers, callOf, known, calls);
            int first = kBalls;
            for (int c = 0; c < cards_; ++c) first = std::min(first, FirstLine(calls[c]));
            ++firstAt[static_cast<std::size_t>(first)];
        }
        std::memcpy(numbers_, numbers, sizeof numbers);
        std::memcpy(call_, callOf, sizeof callOf);
        std::memcpy(known_, known, sizeof known);
        std::memcpy(calls_, calls, sizeof calls);
        handed_ = handed;
    } else {
        Calls calls;
        for (long long g = 0; g < games; ++g) {
            LoneCardCalls(random, places, calls);
            ++firstAt[static_cast<std::size_t>(FirstLine(calls))];
        }
        std::memcpy(calls_[0], calls, sizeof calls);
        known_[0] = known_[1] = 0;
        handed_ = 24;
    }
    random_ = random;
    for (int i = 0; i < kBalls; ++i) places_[i] = static_cast<std::uint8_t>(places[i]);
    takes_ = {};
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
