/*
 * Checks how completed lines on a five-by-five card are found and counted. Most tests daub cells
 * of a real grid and count its 13 lines: five columns, five rows, two diagonals and the four
 * corners. The last one plays the same daubs on a grid and on a 25-bit mask, and both ways must
 * agree. The round total, with its cap per card, is tested on plain numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "bingo/BingoPatterns.h"
#include "bingo/RaltoGird.h"
#include "engine/Random.h"
#include "tests/support/Harness.h"

namespace {
// A dealt card with only its centre daubed. The lines are fetched once, after the deal; they refer
// to the grid's own cells, so later daubs show in Count without fetching them again.
struct Card : ::testing::Test {
    test::Harness h;
    std::shared_ptr<RaltoGird> grid = std::make_shared<RaltoGird>();
    std::vector<RaltoGird::CellLine> lines;
    void SetUp() override {
        grid->InitGridNumber(RaltoGird::DealNumbers());
        lines = grid->GetBingoShape();
        Daub(2, 2);  // the free centre
    }
    // Here h is the column and v the row, counted from the bottom: (0, 4) is the top left corner.
    // Inside this method h hides the harness member.
    void Daub(int h, int v) { grid->GetNode(h, v)->SetNodeSelectd(true, false, false); }
    int Count() const { return BingoPatterns::CardBingoCount(lines, 0); }
};
}  // namespace

TEST_F(Card, CentreAloneIsNoLineAndTheRestOfItsColumnMakesExactlyOne) {
    EXPECT_EQ(Count(), 0);
    for (int v : {0, 1, 3}) Daub(2, v);
    EXPECT_EQ(Count(), 0);
    Daub(2, 4);
    EXPECT_EQ(Count(), 1);
    auto complete = BingoPatterns::GetBingShapeByState(lines, ItemState::Selected);
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(complete[0], lines[7]);  // column 2
    EXPECT_EQ(BingoPatterns::GetBingShapeByState(lines, ItemState::UnSelected).size(), 12u);
}

TEST_F(Card, OneDaubClosingARowAndAColumnAddsTwoAndFourCornersMakeTheCornerLine) {
    for (int i = 0; i < 4; ++i) {
        Daub(0, i);  // column 0 but its top
        Daub(i + 1, 4);  // row 4 but its left end
    }
    // Column 0 and row 4 each have four cells now and share the missing one, (0, 4), so a single
    // daub closes both.
    int before = Count();
    Daub(0, 4);
    EXPECT_EQ(Count() - before, 2);
    Daub(4, 0);
    EXPECT_EQ(Count(), 3);  // the corners join in: (0,0), (0,4), (4,0), (4,4)
}

TEST(BingoPatterns, RoundTotalCapsEachCardAtFourUnlessItIsFull) {
    struct Case {
        int c, f, adds;
    };
    // The count c already includes the f free bingos, and a card is full only when c - f is 13. So
    // 14 with 1 free adds 13, while 13 with 1 free has just 12 lines and is capped at 4.
    const Case cases[] = {{0, 0, 0}, {3, 1, 3}, {4, 0, 4}, {5, 0, 4}, {6, 2, 4}, {12, 0, 4},
                          {13, 0, 13}, {14, 1, 13}, {13, 1, 4}, {16, 3, 13}};
    for (const auto& c : cases) EXPECT_EQ(BingoPatterns::RoundBingoShare(c.c, c.f), c.adds) << c.c << "/" << c.f;
    EXPECT_EQ(BingoPatterns::UpDateAllBingoCount({{6, 0}, {13, 0}, {2, 1}}), 4 + 13 + 2);
}

TEST_F(Card, BitMasksCountTheSameLinesAsTheCells) {
    eng::Random random(99);
    for (int trial = 0; trial < 300; ++trial) {
        auto fresh = std::make_shared<RaltoGird>();
        fresh->InitGridNumber(RaltoGird::DealNumbers());
        auto freshLines = fresh->GetBingoShape();
        std::uint32_t mask = 0;
        int daubs = random.Range(0, 26);
        for (int d = 0; d < daubs; ++d) {
            // The same cell may be drawn twice; setting its bit again changes nothing, so mask and
            // grid stay in step.
            int c = random.Range(0, 25);
            mask |= 1u << c;
            // Bit c stands for column c / 5 and row c % 5: bit 7 is cell (1, 2).
            fresh->GetNode(c / 5, c % 5)->SetNodeSelectd(true, false, false);
            bool through = false;
            for (const auto& line : freshLines) {
                bool hasCell = std::find(line.begin(), line.end(), fresh->GetNode(c / 5, c % 5)) != line.end();
                // A line counts only if it holds the cell just daubed and is complete; lines
                // finished elsewhere on the card must not make CompletesLine true.
                through = through || (hasCell && BingoPatterns::CountCompleteLines({line}) == 1);
            }
            EXPECT_EQ(BingoPatterns::CompletesLine(mask, c), through);
        }
        EXPECT_EQ(BingoPatterns::CountLines(mask), BingoPatterns::CountCompleteLines(freshLines));
    }
    EXPECT_EQ(BingoPatterns::CountLines(BingoPatterns::kFullCard), 13);
    EXPECT_EQ(BingoPatterns::kLinesThroughCell[12], (1u << 1) | (1u << 2) | (1u << 7) | (1u << 8));
}
