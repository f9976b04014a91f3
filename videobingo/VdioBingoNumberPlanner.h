#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "bingo/BingoShape.h"
#include "bingo/FlatMap.h"
#include "bingo/FixedList.h"
#include "engine/Random.h"

class RaltoGird;

// How a video-bingo round plans its balls: it first draws how many bingos the cards shall be able to make
// (the target), then builds the 29 balls around key cells of the cards so that they make that many, checks
// the list against the cards and tries again when it misses. The round controller derives from it (and so
// does the simulator's round), handing in its cards through PlanCards().
class VdioBingoNumberPlanner {
public:
    static constexpr int _bingoNnmbersCount = 29;
    // By card count 1..4: the chance that a round takes its target from the shuffle bag.
    static constexpr std::array<float, 4> _cardCountToReward{0.35f, 0.45f, 0.6f, 0.8f};
    // By card count 1..4: the most rounds since the last winning one that may pass without a forced bingo.
    static constexpr std::array<int, 4> _cardCountToGetBingoInterval{3, 2, 1, 1};
    static constexpr int kMaxAttempts = 10;
    static constexpr int kMaxKeysPerCard = 3;
    static constexpr int kDiamondPositions = 15;

    using NumberLine = FixedList<int, BingoShape::kMaxSide>;
    // Key number -> the other numbers of its row and of its column, in the order the keys were chosen.
    using NumberKeyMap = FlatMap<int, std::array<NumberLine, 2>>;
    using ShapeKeyMap = BingoShape::KeyMap;

    // What the last planning did, for the simulator's report.
    struct PlanReport {
        int target = 0;
        int attempts = 0;
        int sum = 0;    // bingos the last attempt's list makes on the cards (before the diamond rule)
        bool met = false;
        int diamondNumber = -1;
    };

    using Cards = std::span<RaltoGird* const>;

    int GetBingoCount(int carCount);
    // The round's 29 balls for the cards (in card order; cards not dealt yet are left out).
    std::vector<int> GetBingoNumber2(int bingoCount, Cards cards);
    // The same into a list the caller keeps, so that a caller planning round after round reuses its memory.
    void GetBingoNumber2(int bingoCount, Cards cards, std::vector<int>& out);
    // The plan over the cards' shapes; the diamond rule looks at the cards themselves (none: no diamond).
    std::vector<int> RealGetBingoNumber(std::vector<BingoShape>& shapes, int bingoCount, Cards cards = {});

    static std::optional<std::vector<int>> NumbersBallToNumberList(const std::vector<BingoNumber*>* number);
    static std::vector<int> DoubleListToAngleList(const std::vector<std::vector<int>>& src);
    static std::optional<NumberKeyMap> KeyBallMapToNumberKeyMap(const ShapeKeyMap* src);
    // Appends one of the key's two lines (chosen at random), skipping numbers already in temp, up to maxCount.
    static void AddNoKeyNumberToTarget(NumberKeyMap& keyToNoKeyMap, int key, std::vector<int>& temp, int maxCount);
    // Fills the list up to 29 with numbers that are no card's key: non-key numbers first, then any others.
    // The pool is shuffled in place; numbers outside 1..75 are no balls and leave it.
    static std::vector<int> AddOtherNumber(const std::vector<int>& old, const std::vector<int>& tempKeyNumbers,
                                           std::vector<int>& tempNoKeyNumber);
    // Moves the number of the cards' first diamond cell into the first 15 balls while the player holds no
    // bonus-pool diamond; the diamond number, or -1 when nothing was done.
    int CreateDiamonNumber(std::vector<int>& numbers, Cards cards);
    // The number of the first diamond cell over the cards (card order, then cell order), or -1.
    static int GetdiamonNumber(Cards cards);

    const PlanReport& lastPlan() const { return m_LastPlan; }

    // The planner's list shuffle: the game's (CommonTools::RandomConfuseList: every place in turn swapped
    // with a uniformly chosen one), with four places from each 64-bit draw. The plan shuffles hundreds of
    // places, and the generator's step is most of what a place costs.
    template <class T>
    static void Shuffle(T* items, int n, eng::Random& random) {
        if (n < 2) return;  // one place or none stays as it is, whatever is drawn
        eng::Random r = random;  // a copy, so that the state can stay in registers for the loop
        // Hidden from the optimiser: knowing the count came from an int, GCC multiplies in full 128 bits
        // (two multiplies a place) instead of one 64 x 64 multiply.
        auto span = static_cast<std::uint64_t>(n);
        asm("" : "+r"(span));
        int i = 0;
        for (; i + kPlacesPerDraw <= n; i += kPlacesPerDraw) {
            std::uint64_t bits = r.Next();
            for (int k = 0; k < kPlacesPerDraw; ++k) std::swap(items[i + k], items[TakeBelow(bits, span)]);
        }
        if (i < n) {
            std::uint64_t bits = r.Next();
            for (; i < n; ++i) std::swap(items[i], items[TakeBelow(bits, span)]);
        }
        random = r;
    }
    // A uniform place below n from the bits, leaving in them what is left to draw from: the high word of
    // bits x n is the place and the low word the rest (Lemire's multiply-shift, chained). Four places below
    // 76 take fewer than 26 of the 64 bits, so every four places come up as often as they should to within
    // 2^-39 of their chance (one place from 32 bits, as eng::Random::Range draws it, is off by up to 2^-25).
    static constexpr int kPlacesPerDraw = 4;
    static std::uint64_t TakeBelow(std::uint64_t& bits, std::uint64_t n) { return eng::Random::TakeBelow(bits, n); }

    // Bingos the list makes over the shapes, each with its centre free.
    static int CountShapesBingo(std::vector<BingoShape>& shapes, const std::vector<int>& numbers);

private:
    PlanReport m_LastPlan;
};
