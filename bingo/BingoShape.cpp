/*
 * Models a bingo card as a grid of numbers with marks, and finds which of its lines are complete.
 * The constructor builds the lines once as pointers into the grid, so a mark set through any of
 * the setters is seen by the line checks at once. CountBingoWith answers what a set of called
 * numbers would give without leaving a changed mark behind. CreateKeyAndNoKeyNumber splits the
 * grid into key and other numbers, and records for each key the rest of its row and column.
 */
#include "bingo/BingoShape.h"

#include <algorithm>

#include "bingo/BingoPatterns.h"
#include "engine/Runtime.h"

BingoShape::BingoShape(int hori, int vert)
    : _hori(std::clamp(hori, 0, kMaxSide)), _vert(std::clamp(vert, 0, kMaxSide)) {
    // Lines and key lists point into this vector, so it must not be resized once they are built.
    shape.resize(static_cast<std::size_t>(_hori * _vert));
    // A card with an empty side gets no lines: its corners would be null, and a line without
    // entries would count as complete.
    if (_hori == 0 || _vert == 0) return;
    const bool square = _hori == _vert;
    // The corners, two diagonals on a square card, then the columns and rows: 1 + 2 + 5 + 5 = 13
    // lines for a 5 by 5 card.
    bingoShape.reserve(static_cast<std::size_t>(1 + (square ? 2 : 0) + _hori + _vert));
    // The opposite corner is [hori - 1, vert - 1]; for the square cards we deal it is also [vert - 1, hori - 1].
    bingoShape.push_back({At(0, 0), At(0, _vert - 1), At(_hori - 1, 0), At(_hori - 1, _vert - 1)});
    if (square) {
        Line rising, falling;
        for (int i = 0; i < _hori; ++i) rising.push_back(At(i, i));
        for (int i = 0; i < _hori; ++i) falling.push_back(At(_hori - 1 - i, i));
        bingoShape.push_back(std::move(rising));
        bingoShape.push_back(std::move(falling));
    }
    for (int i = 0; i < _hori; ++i) {
        Line column;
        for (int j = 0; j < _vert; ++j) column.push_back(At(i, j));
        bingoShape.push_back(std::move(column));
    }
    for (int j = 0; j < _vert; ++j) {
        Line row;
        for (int i = 0; i < _hori; ++i) row.push_back(At(i, j));
        bingoShape.push_back(std::move(row));
    }
}

BingoNumber* BingoShape::At(int hori, int vert) {
    if (hori < 0 || vert < 0 || hori >= _hori || vert >= _vert) return nullptr;
    // Positions run down a column before moving to the next, so on a 5 by 5 card [2, 1] is
    // position 11. InitShapeNumber and CreateKeyAndNoKeyNumber depend on this order.
    return &shape[static_cast<std::size_t>(hori * _vert + vert)];
}
const BingoNumber* BingoShape::At(int hori, int vert) const { return const_cast<BingoShape*>(this)->At(hori, vert); }

void BingoShape::InitShapeNumber(const std::vector<int>& numbers) {
    // A list that is too short leaves the card untouched instead of half filled; surplus numbers
    // are ignored. Marks are not reset here.
    if (numbers.size() < shape.size()) return;
    for (int i = 0; i < _hori; ++i)
        for (int j = 0; j < _vert; ++j) At(i, j)->number = numbers[static_cast<std::size_t>(j + _vert * i)];
}

void BingoShape::SetShapeState(int hori, int vert, bool state) {
    if (BingoNumber* n = At(hori, vert)) n->isSelect = state;
}

// Adds marks and clears none, so calls accumulate until ClearnState; a number that appears twice
// on the card is marked in both places.
void BingoShape::SetShapeState(const std::vector<int>& numbers) {
    for (auto& n : shape)
        for (int x : numbers)
            if (n.number == x) {
                n.isSelect = true;
                break;
            }
}

void BingoShape::SetShapeStateBits(const std::array<unsigned long long, 2>& called) {
    for (auto& n : shape) {
        // The two words form a set of the numbers 0 to 127: 70 is bit 6 of word 1. A negative
        // number becomes a huge unsigned value and fails the range test.
        unsigned v = static_cast<unsigned>(n.number);
        if (v < 128 && ((called[v >> 6] >> (v & 63)) & 1ull)) n.isSelect = true;
    }
}

void BingoShape::ClearnState(bool state) {
    for (auto& n : shape) n.isSelect = state;
}

namespace {
bool Complete(const BingoShape::Line& line) {
    for (const BingoNumber* n : line)
        if (!n->isSelect) return false;
    return true;
}
}  // namespace

std::vector<BingoShape::Line> BingoShape::GetShapeBingo() const {
    std::vector<Line> out;
    // The lines are copied but still point at this card's numbers, so the result must not outlive
    // the card.
    for (const auto& line : bingoShape)
        if (Complete(line)) out.push_back(line);
    return out;
}

int BingoShape::GetShapeBingoCount() const {
    int count = 0;
    for (const auto& line : bingoShape) count += Complete(line) ? 1 : 0;
    return count;
}

int BingoShape::CountBingoWith(const std::array<unsigned long long, 2>& called) {
    if (_hori == 5 && _vert == 5) {
        // A card's positions are its cells in cell order, so its lines are the card's line masks.
        std::uint32_t mask = BingoPatterns::kCentreBit;
        // Starts from the centre bit and works on the numbers alone, so the marks are neither read
        // nor written on this path.
        for (std::size_t i = 0; i < 25; ++i) {
            unsigned v = static_cast<unsigned>(shape[i].number);
            if (v < 128 && ((called[v >> 6] >> (v & 63)) & 1ull)) mask |= 1u << i;
        }
        return BingoPatterns::CountLines(mask);
    }
    // Other sizes count through the marks themselves, so these are saved first and put back after
    // the count.
    std::vector<bool> before(shape.size());
    for (std::size_t i = 0; i < shape.size(); ++i) before[i] = shape[i].isSelect;
    SetShapeStateBits(called);
    SetShapeState(_hori / 2, _vert / 2, true);
    int count = GetShapeBingoCount();
    for (std::size_t i = 0; i < shape.size(); ++i) shape[i].isSelect = before[i];
    return count;
}

std::array<int, 5> BingoShape::GetKeytNumberIndex() { return GetKeytNumberIndex(eng::Runtime::Current().random); }


std::array<int, 5> BingoShape::GetKeytNumberIndex(eng::Random& random) {
    return kKeyRowChoices[static_cast<std::size_t>(DrawKeyRowChoice(random))];
}

// The first list holds the other cells with the same vert, the second those with the same hori;
// the cell itself is in neither. A cell of a 5 by 5 card gets four in each.
std::array<BingoShape::Line, 2> BingoShape::GetDontKey(int hori, int vert) {
    std::array<Line, 2> out;
    for (int i = 0; i < _hori; ++i)
        if (i != hori)
            if (BingoNumber* n = At(i, vert)) out[0].push_back(n);
    for (int i = 0; i < _vert; ++i)
        if (i != vert)
            if (BingoNumber* n = At(hori, i)) out[1].push_back(n);
    return out;
}

void BingoShape::CreateKeyAndNoKeyNumber() {
    keyNumber.clear();
    dontkeyNumber.clear();
    if (_hori != 5 || _vert != 5) {
        for (auto& n : shape) dontkeyNumber.push_back(&n);
        return;
    }
    keyNumber.reserve(6);
    dontkeyNumber.reserve(19);
    std::array<int, 5> k = GetKeytNumberIndex();
    // This corner is a key whatever row was drawn for column 0, and the loop skips it so that it
    // is not listed twice. With another row drawn there, the split is 6 keys and 19 others.
    keyNumber.push_back(At(0, _vert - 1));
    for (int i = 0; i < _hori; ++i)
        for (int j = 0; j < _vert; ++j) {
            if (i == 0 && j == _vert - 1) continue;
            if (j == k[static_cast<std::size_t>(i)])
                keyNumber.push_back(At(i, j));
            else
                dontkeyNumber.push_back(At(i, j));
        }
    keyToDontKeyMap.reserve(keyNumber.size());
    for (BingoNumber* key : keyNumber) {
        // Turns the pointer back into its position, the reverse of At: position 14 on this card is
        // hori 2, vert 4.
        int idx = static_cast<int>(key - shape.data());
        keyToDontKeyMap[key] = GetDontKey(idx / _vert, idx % _vert);
    }
}
