#pragma once
#include <array>
#include <utility>
#include <vector>

#include "bingo/BingoNumber.h"
#include "bingo/FixedList.h"
#include "bingo/FlatMap.h"
#include "engine/Random.h"


namespace BingoShapeKeys {
// Every choice of key rows: the middle column's one of rows 1, 3 and 4 (never the free centre, or a called
// centre would count as a key), columns 1, 3 and 4 the other three of rows 1..4 in any order, column 0 row 0.
constexpr std::array<std::array<int, 5>, 18> MakeKeyRowChoices() {
    std::array<std::array<int, 5>, 18> t{};
    const int middles[3] = {1, 3, 4};
    for (int m = 0; m < 3; ++m) {
        int rest[3] = {}, n = 0;
        for (int row = 1; row <= 4; ++row)
            if (row != middles[m]) rest[n++] = row;
        // The six orders of the other three.
        const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
        for (int o = 0; o < 6; ++o)
            t[static_cast<std::size_t>(m * 6 + o)] = {0, rest[orders[o][0]], middles[m], rest[orders[o][1]], rest[orders[o][2]]};
    }
    return t;
}
}  // namespace BingoShapeKeys

// The number-level model of one card: its numbers by [column, row], its winning lines, and the key
// positions the video-bingo planner builds a ball list around. Lines and key lists point into this
// shape's own positions, so a shape can be moved but never copied.
class BingoShape {
public:
    // Shapes are cards: at most five positions a side (lines live in place, see FixedList).
    static constexpr int kMaxSide = 5;
    using Line = FixedList<BingoNumber*, kMaxSide>;
    // Key -> the other positions of its row, then of its column (GetDontKey). A handful of entries,
    // kept in a flat list in the order the keys were chosen.
    using KeyMap = FlatMap<const BingoNumber*, std::array<Line, 2>>;

    BingoShape(int hori, int vert);
    BingoShape(const BingoShape&) = delete;
    BingoShape& operator=(const BingoShape&) = delete;
    BingoShape(BingoShape&&) = default;
    BingoShape& operator=(BingoShape&&) = default;

    // Positions [hori, vert], stored column by column.
    std::vector<BingoNumber> shape;
    std::vector<Line> bingoShape;
    std::vector<BingoNumber*> keyNumber;
    std::vector<BingoNumber*> dontkeyNumber;
    KeyMap keyToDontKeyMap;
    int _hori = 0;
    int _vert = 0;

    BingoNumber* At(int hori, int vert);
    const BingoNumber* At(int hori, int vert) const;

    // Position [i, j] gets numbers[j + vert * i]; a short list changes nothing.
    void InitShapeNumber(const std::vector<int>& numbers);
    void SetShapeState(int hori, int vert, bool state);
    // Marks every position whose number is in the list; never clears a mark.
    void SetShapeState(const std::vector<int>& numbers);
    // The same with the called numbers as a bit set over 0..127 (bit n = number n).
    void SetShapeStateBits(const std::array<unsigned long long, 2>& called);
    void ClearnState(bool state);
    // Complete lines, in line order.
    std::vector<Line> GetShapeBingo() const;
    // How many lines are complete (GetShapeBingo().size(), without building the list).
    int GetShapeBingoCount() const;
    // The bingos this card would have with the called numbers (bit set as above) and the free centre,
    // leaving every mark as it was: the planner's check of a candidate list.
    int CountBingoWith(const std::array<unsigned long long, 2>& called);

    // Chooses the keys (one per column plus the top-left corner, together meeting every line) and fills
    // keyNumber, dontkeyNumber and the map. Meant for a 5 x 5 shape, once: the map is not emptied.
    void CreateKeyAndNoKeyNumber();
    // Along the second index, the key of each first index: k[0] = 0, k[2] never 2, k[1..4] a
    // permutation of 1..4.
    static std::array<int, 5> GetKeytNumberIndex();
    static std::array<int, 5> GetKeytNumberIndex(eng::Random& random);
    // Every choice GetKeytNumberIndex makes, each as likely as the others; and the draw of one (its index).
    static constexpr std::array<std::array<int, 5>, 18> kKeyRowChoices = BingoShapeKeys::MakeKeyRowChoices();
    static int DrawKeyRowChoice(eng::Random& random) {
        return random.Range(0, static_cast<int>(kKeyRowChoices.size()));
    }
    // First [i, vert] for i != hori, then [hori, i] for i != vert, both in increasing i.
    std::array<Line, 2> GetDontKey(int hori, int vert);
};
