/*
 * Tells which of the lines handed in are fully daubed, and packs a card's daubs into a bit mask.
 * It reads the cells' state and changes nothing.
 */
#include "bingo/BingoPatterns.h"

#include "bingo/BingoGirdNode.h"

#include <algorithm>

namespace {
// An empty line or one with a null cell never counts as complete.
bool AllSelected(const BingoPatterns::CellLine& line) {
    for (const BingoGirdNode* cell : line)
        if (!cell || cell->itemState != ItemState::Selected) return false;
    return !line.empty();
}
}  // namespace

std::vector<BingoPatterns::CellLine> BingoPatterns::GetBingShapeByState(const std::vector<CellLine>& lines,
                                                                       ItemState state) {
    std::vector<CellLine> out;
    for (const auto& line : lines) {
        bool complete = AllSelected(line);
        // Asked for UnSelected, a line with four of its five cells daubed is returned; asked for
        // Selected, it is not.
        if ((state == ItemState::Selected) == complete) out.push_back(line);
    }
    return out;
}

int BingoPatterns::CountCompleteLines(const std::vector<CellLine>& lines) {
    int n = 0;
    for (const auto& line : lines) n += AllSelected(line) ? 1 : 0;
    return n;
}

std::uint32_t BingoPatterns::DaubMask(const std::vector<BingoGirdNode>& cells) {
    std::uint32_t mask = 0;
    // Cells past the 25th are ignored, and missing ones leave their bits 0. Daubs on cells 0 and 6
    // give 1 + 64 = 65.
    const std::size_t n = std::min<std::size_t>(cells.size(), 25);
    // Without a branch per cell: whether a cell is daubed is as good as random to the branch predictor.
    for (std::size_t i = 0; i < n; ++i)
        mask |= static_cast<std::uint32_t>(cells[i].itemState == ItemState::Selected) << i;
    return mask;
}
