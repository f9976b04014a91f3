#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "bingo/BingoTypes.h"

class BingoGirdNode;

namespace BingoPatternMasks {
constexpr std::uint32_t Bit(int h, int v) { return 1u << (h * 5 + v); }
constexpr std::array<std::uint32_t, 13> MakeLineMasks() {
    std::array<std::uint32_t, 13> m{};
    m[0] = Bit(0, 0) | Bit(0, 4) | Bit(4, 0) | Bit(4, 4);
    for (int i = 0; i < 5; ++i) {
        m[1] |= Bit(i, 4 - i);
        m[2] |= Bit(i, i);
    }
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            m[3 + 2 * i] |= Bit(i, j);
            m[4 + 2 * i] |= Bit(j, i);
        }
    return m;
}
constexpr std::array<std::uint16_t, 25> MakeLinesThroughCell() {
    std::array<std::uint32_t, 13> lines = MakeLineMasks();
    std::array<std::uint16_t, 25> t{};
    for (int c = 0; c < 25; ++c)
        for (int l = 0; l < 13; ++l)
            if (lines[l] & (1u << c)) t[c] = static_cast<std::uint16_t>(t[c] | (1u << l));
    return t;
}
}  // namespace BingoPatternMasks


// The 13 winning lines of a card and how bingos are counted, in two forms: over the card's cells (what the
// card panel and the round controller ask) and over 25-bit masks of daubed cells (bit h * 5 + v), for the
// hot loops of the planner's checks and the simulator.
class BingoPatterns {
public:
    using CellLine = std::vector<BingoGirdNode*>;

    static constexpr int kLineCount = 13;
    static constexpr std::uint32_t kFullCard = (1u << 25) - 1;
    static constexpr std::uint32_t kCentreBit = 1u << 12;

    static constexpr std::uint32_t Bit(int h, int v) { return BingoPatternMasks::Bit(h, v); }
    // The cell-level line order: corners, falling diagonal, rising diagonal, then column i and row i in turn.
    static constexpr std::array<std::uint32_t, kLineCount> kLineMasks = BingoPatternMasks::MakeLineMasks();
    // For each cell, the lines through it (bit i = line i).
    static constexpr std::array<std::uint16_t, 25> kLinesThroughCell = BingoPatternMasks::MakeLinesThroughCell();

    // Complete lines of a daub mask.
    static int CountLines(std::uint32_t daubed) {
        int n = 0;
        for (std::uint32_t m : kLineMasks) n += (daubed & m) == m ? 1 : 0;
        return n;
    }
    // Whether daubing cell c (already set in daubed) completed a line through it.
    static bool CompletesLine(std::uint32_t daubed, int c) {
        for (std::uint16_t ls = kLinesThroughCell[c]; ls; ls &= ls - 1) {
            std::uint32_t m = kLineMasks[__builtin_ctz(ls)];
            if ((daubed & m) == m) return true;
        }
        return false;
    }

    // What one card adds to the round's bingo total, with c its bingo count and f its free-bingo items:
    // up to 4 as counted, a full card 13, any other card of 5 or more 4.
    static int RoundBingoShare(int c, int f) {
        if (c <= 4) return c;
        return c - f >= kLineCount ? kLineCount : 4;
    }
    struct CardCount {
        int bingoCount = 0;
        int useBingoToolsCount = 0;
    };
    // The round total over all cards (the rule of the round's end-of-round count).
    static int UpDateAllBingoCount(const std::vector<CardCount>& cards) {
        int total = 0;
        for (const auto& c : cards) total += RoundBingoShare(c.bingoCount, c.useBingoToolsCount);
        return total;
    }

    // ---- over the card's cells ----
    // Complete lines (every cell Selected) with state Selected, or lines with an UnSelected cell with state
    // UnSelected; each as a copy of the line, in line order.
    static std::vector<CellLine> GetBingShapeByState(const std::vector<CellLine>& lines, ItemState state);
    static int CountCompleteLines(const std::vector<CellLine>& lines);
    // Complete lines plus the free-bingo items collected on the card.
    static int CardBingoCount(const std::vector<CellLine>& lines, int useBingoToolsCount) {
        return CountCompleteLines(lines) + useBingoToolsCount;
    }
    static bool IsFullCard(const std::vector<CellLine>& lines) { return CountCompleteLines(lines) >= kLineCount; }
    // The daub mask of a card's 25 cells (in cell order): bit i set when cell i is Selected.
    static std::uint32_t DaubMask(const std::vector<BingoGirdNode>& cells);
};
