#pragma once
#include <array>
#include <cstdint>

#include "bingo/BingoPatterns.h"
#include "engine/Random.h"

// Bingo with the balls called at random: the baseline the video planner is measured against, played
// millions of times a second by the simulator. The cards are dealt by the game's deal (BingoDeal) and
// the patterns are BingoPatterns' 13 lines with the free centre.
//
// Instead of calling ball after ball, a game gives each number on the cards its place in a uniformly random
// call order: the next steps of a Fisher-Yates shuffle of the 75 places, one step for each number on any
// card (the cards share the call order, so a number on two cards has one place), the numbers on no card
// drawn only when asked. A line completes with the latest-called of its cells, a card with its earliest
// line, the game with its earliest card. With one card the numbers themselves never matter (only the places
// of its 24 cells do), so a single card is dealt once and keeps its numbers. A test holds all this equal to
// calling the balls one by one onto real cards.
class NaturalBingo {
public:
    static constexpr int kBalls = 75;

    NaturalBingo(int cards, std::uint64_t seed);

    // A new game: deals the cards (two or more) and draws the call places of their numbers.
    void NewGame();
    // The call (1..75) that completes the game's first pattern on any card.
    int FirstPattern();
    // The daub mask (bit h * 5 + v, centre set) card c has after the first `calls` balls.
    std::uint32_t MaskAfter(int c, int calls);
    int PlayFirstPattern() {
        NewGame();
        return FirstPattern();
    }
    // Plays `games` games in a row and counts each one's first-pattern call in firstAt[call]: the same games,
    // draw for draw, as PlayFirstPattern one at a time (a test holds them equal). A lone card's games run
    // in one loop with the generator and the call places held in locals, the simulator's hottest path.
    void PlayFirstPatterns(long long games, std::array<long long, kBalls + 1>& firstAt);

    int cards() const { return cards_; }
    // The number on card c at cell i.
    int Number(int c, int cell) const { return numbers_[c][cell]; }
    // The place of number n in this game's call order (1..75), drawing it if nobody asked yet.
    int CallOf(int n);

private:
    using Calls = std::uint8_t[25];  // by cell; the centre's is 0
    // Numbers with a place this game, bit n - 1 of the first word for 1..60, bit n - 61 of the second.
    using Known = std::uint64_t[2];
    // The next step of the shuffle of the 75 call places.
    int NextPlace();
    bool IsKnown(int n) const { return (n <= 60 ? known_[0] >> (n - 1) : known_[1] >> (n - 61)) & 1; }
    void MarkKnown(int n) { known_[n <= 60 ? 0 : 1] |= std::uint64_t{1} << (n <= 60 ? n - 1 : n - 61); }
    // The places of a lone card's 24 cells: the next 24 steps of the shuffle (five from most 64-bit draws).
    template <class Place>
    static void LoneCardCalls(eng::Random& random, Place* places, Calls& calls);
    // Several cards' game: deals them, gives each number on them the next step of the shuffle (by number)
    // and reads each cell's call from its number's place. Returns the steps taken.
    template <class Place>
    static int SeveralCardsCalls(eng::Random& random, Place* places, int cards, std::uint8_t (*numbers)[25],
                                 std::uint8_t* callOf, Known& known, Calls* calls);
    // The latest call among each line's cells, the earliest over the lines.
    static int FirstLine(const Calls& calls);

    int cards_;
    eng::Random random_;
    eng::Random::Takes takes_;  // the draws of the places asked for later
    std::uint8_t numbers_[4][25];
    std::uint8_t places_[kBalls];  // a permutation of 1..75; the first `handed_` are this game's calls so far
    int handed_ = 0;
    Known known_ = {};
    std::uint8_t call_[kBalls + 1] = {};  // by number, where known_
    Calls calls_[4];                      // this game's call of every cell, by card
    bool loneStamped_ = false;            // a lone card's places are written back by number only when asked
};
