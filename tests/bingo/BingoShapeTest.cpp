#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "bingo/BingoShape.h"
#include "tests/support/Harness.h"

namespace {
std::vector<int> CardNumbers() {
    std::vector<int> n(25);
    for (int i = 0; i < 25; ++i) n[i] = (i / 5) * 15 + 1 + i % 5;  // column h: 15h+1 .. 15h+5, bottom up
    return n;
}
std::set<std::pair<int, int>> Positions(const BingoShape& s, const BingoShape::Line& line) {
    std::set<std::pair<int, int>> out;
    for (auto* n : line) {
        int i = static_cast<int>(n - s.shape.data());
        out.insert({i / 5, i % 5});
    }
    return out;
}
}  // namespace

TEST(BingoShape, LinesAreTheCardsThirteenInTheModelsOrder) {
    test::Harness h;
    BingoShape s(5, 5);
    ASSERT_EQ(s.bingoShape.size(), 13u);
    using P = std::set<std::pair<int, int>>;
    EXPECT_EQ(Positions(s, s.bingoShape[0]), (P{{0, 0}, {0, 4}, {4, 0}, {4, 4}}));
    EXPECT_EQ(Positions(s, s.bingoShape[1]), (P{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}));
    EXPECT_EQ(Positions(s, s.bingoShape[2]), (P{{4, 0}, {3, 1}, {2, 2}, {1, 3}, {0, 4}}));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Positions(s, s.bingoShape[3 + i]), (P{{i, 0}, {i, 1}, {i, 2}, {i, 3}, {i, 4}}));
        EXPECT_EQ(Positions(s, s.bingoShape[8 + i]), (P{{0, i}, {1, i}, {2, i}, {3, i}, {4, i}}));
    }
}

TEST(BingoShape, NumbersFollowTheCardOrderAndMarksOnlyGrow) {
    test::Harness h;
    BingoShape s(5, 5);
    s.InitShapeNumber(std::vector<int>(24, 7));  // too short: unchanged
    EXPECT_EQ(s.At(0, 0)->number, 0);
    s.InitShapeNumber(CardNumbers());
    EXPECT_EQ(s.At(1, 3)->number, 19);
    EXPECT_EQ(s.At(4, 0)->number, 61);
    s.SetShapeState(2, 2, true);
    s.SetShapeState(9, 9, true);  // outside: ignored
    s.SetShapeState({31, 32, 34, 35});
    EXPECT_EQ(s.GetShapeBingoCount(), 1);
    s.SetShapeState(std::vector<int>{1});
    EXPECT_TRUE(s.At(2, 0)->isSelect);  // marking never clears
    ASSERT_EQ(s.GetShapeBingo().size(), 1u);
    EXPECT_EQ(s.GetShapeBingo()[0], s.bingoShape[5]);
    s.ClearnState(false);
    EXPECT_EQ(s.GetShapeBingoCount(), 0);
}

TEST(BingoShape, KeysAreOnePerColumnPlusTheTopCornerAndMeetEveryLine) {
    test::Harness h;
    for (int trial = 0; trial < 200; ++trial) {
        BingoShape probe(5, 5);
        auto k = probe.GetKeytNumberIndex();
        EXPECT_EQ(k[0], 0);
        EXPECT_NE(k[2], 2);
        std::vector<int> rest(k.begin() + 1, k.end());
        std::sort(rest.begin(), rest.end());
        EXPECT_EQ(rest, (std::vector<int>{1, 2, 3, 4}));

        BingoShape s(5, 5);
        s.InitShapeNumber(CardNumbers());
        s.CreateKeyAndNoKeyNumber();
        ASSERT_EQ(s.keyNumber.size(), 6u);
        EXPECT_EQ(s.dontkeyNumber.size(), 19u);
        EXPECT_EQ(s.keyNumber[0], s.At(0, 4));
        EXPECT_EQ(s.keyNumber[1], s.At(0, 0));
        EXPECT_NE(std::find(s.dontkeyNumber.begin(), s.dontkeyNumber.end(), s.At(2, 2)), s.dontkeyNumber.end());
        for (const auto& line : s.bingoShape) {
            bool met = std::any_of(line.begin(), line.end(), [&](BingoNumber* n) {
                return std::find(s.keyNumber.begin(), s.keyNumber.end(), n) != s.keyNumber.end();
            });
            EXPECT_TRUE(met);
        }
        for (BingoNumber* key : s.keyNumber) {
            int i = static_cast<int>(key - s.shape.data()), hh = i / 5, vv = i % 5;
            ASSERT_NE(s.keyToDontKeyMap.find(key), nullptr);
            const auto& two = *s.keyToDontKeyMap.find(key);
            ASSERT_EQ(two[0].size(), 4u);
            ASSERT_EQ(two[1].size(), 4u);
            for (auto* n : two[0]) EXPECT_EQ(static_cast<int>(n - s.shape.data()) % 5, vv);  // its row
            for (auto* n : two[1]) EXPECT_EQ(static_cast<int>(n - s.shape.data()) / 5, hh);  // its column
        }
    }
}

// Every allowed choice of key rows (the middle one 1, 3 or 4, the other three columns any order of the rest)
// comes up equally often.
TEST(BingoShape, KeyRowsTakeEveryAllowedChoiceEquallyOften) {
    test::Harness h;
    std::map<std::array<int, 5>, int> seen;
    const int draws = 36000;
    for (int i = 0; i < draws; ++i) ++seen[BingoShape::GetKeytNumberIndex()];
    ASSERT_EQ(seen.size(), 18u);
    const double p = 1.0 / 18, sigma = std::sqrt(p * (1 - p) / draws);
    for (const auto& [rows, n] : seen) EXPECT_NEAR(static_cast<double>(n) / draws, p, 5 * sigma);
}

// The planner counts a candidate list on each card with its free centre daubed; the card's own marks are
// left as they were. A 5 x 5 card and a smaller shape take different paths through the count.
TEST(BingoShape, CountWithACalledListDaubsTheFreeCentreAndKeepsTheMarks) {
    test::Harness h;
    auto called = [](std::initializer_list<int> numbers) {
        std::array<unsigned long long, 2> bits{0, 0};
        for (int n : numbers) bits[static_cast<std::size_t>(n >> 6)] |= 1ull << (n & 63);
        return bits;
    };
    BingoShape card(5, 5);
    card.InitShapeNumber(CardNumbers());  // column 2 holds 31..35, the centre 33
    BingoShape small(3, 3);
    small.InitShapeNumber({1, 2, 3, 4, 5, 6, 7, 8, 9});  // [h, v] holds 3h + v + 1, the centre 5
    struct Case {
        BingoShape* shape;
        std::initializer_list<int> numbers;
        int lines;
    };
    const Case cases[] = {
        {&card, {}, 0},
        {&card, {31, 32, 34, 35}, 1},          // the middle column through the free centre
        {&card, {31, 32, 34}, 0},
        {&card, {3, 18, 48, 63}, 1},           // the middle row
        {&card, {31, 32, 34, 35, 3, 18, 48, 63}, 2},
        {&small, {}, 0},
        {&small, {4, 6}, 1},                   // its middle column
        {&small, {1, 9}, 1},                   // a diagonal
        {&small, {1, 3, 7, 9}, 3},             // both diagonals and the corners
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape->_hori << "x" << c.shape->_vert << " lines " << c.lines);
        EXPECT_EQ(c.shape->CountBingoWith(called(c.numbers)), c.lines);
        for (const auto& n : c.shape->shape) EXPECT_FALSE(n.isSelect);
    }
}
