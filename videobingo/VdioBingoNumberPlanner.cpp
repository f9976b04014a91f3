#include "videobingo/VdioBingoNumberPlanner.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bingo/BingoPatterns.h"
#include "bingo/PlayerDataMannager.h"
#include "bingo/RaltoGird.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "slotdata/PriteSlotPlayerDataMannager.h"

namespace {
// Which numbers a list holds: a bit per number for the board's numbers, a short search for anything else.
class NumberSet {
public:
    bool Has(int n) const {
        if (static_cast<unsigned>(n) < 128u) return (bits_[static_cast<unsigned>(n) >> 6] >> (static_cast<unsigned>(n) & 63)) & 1ull;
        return std::find(other_.begin(), other_.end(), n) != other_.end();
    }
    void Add(int n) {
        if (static_cast<unsigned>(n) < 128u)
            bits_[static_cast<unsigned>(n) >> 6] |= 1ull << (static_cast<unsigned>(n) & 63);
        else if (!Has(n))
            other_.push_back(n);
    }
    template <class C>
    static NumberSet Of(const C& list) {
        NumberSet s;
        for (int n : list) s.Add(n);
        return s;
    }
    const std::array<unsigned long long, 2>& bits() const { return bits_; }

private:
    std::array<unsigned long long, 2> bits_{0, 0};
    std::vector<int> other_;
};

bool Contains(const std::vector<int>& list, int n) { return std::find(list.begin(), list.end(), n) != list.end(); }


// ---- the plan on small fixed arrays ----
// The plan runs for every round of the simulator, so it works on small arrays without touching the heap,
// and tests and adds numbers without branching on them (whether a number is new is a coin toss the
// processor cannot predict). It shuffles the same lists in the same order as the list operations do, so
// it plans what they plan, draw for draw.

using Planner = VdioBingoNumberPlanner;

constexpr int kMaxPlanCards = 4;  // a round has one to four cards
constexpr int kKeysPerCard = 6;
constexpr int kLineLength = 4;
constexpr int kPositions = BingoShape::kMaxSide * BingoShape::kMaxSide;
constexpr int kBalls = Planner::_bingoNnmbersCount;
constexpr int kBoardNumbers = 75;

// The board's numbers are 1..75; anything else a card may hold is never planned.
bool IsBoardNumber(int n) { return n >= 1 && n <= kBoardNumbers; }

// A flag per board number, indexed by the number (index 0 stands for "no board number").
using NumberFlags = std::array<std::uint8_t, kBoardNumbers + 1>;

// The ball list being built: at most 29 different board numbers, and a flag for each number it holds.
struct BallList {
    static constexpr NumberFlags kEmpty = [] {
        NumberFlags f{};
        f[0] = 1;  // "no board number" counts as held, so that it never goes in
        return f;
    }();
    int items[kBalls + 1];  // a spare slot: a number refused is written there and not counted
    int size = 0;
    NumberFlags has = kEmpty;
    void Clear() {
        size = 0;
        has = kEmpty;
    }
    // Appends a number 0..75 unless the list holds it already (0 always) or is full; whether it did.
    bool Push(int n) {
        const auto at = static_cast<std::size_t>(n);
        const bool fresh = !has[at] & (size < kBalls);
        items[size] = n;
        size += fresh ? 1 : 0;
        has[at] |= fresh ? 1 : 0;
        return fresh;
    }
};

// One card as the plan sees it, by position (a 5 x 5 card's positions are its cells in cell order). Its key
// list and each key's two lines are shuffled in place from attempt to attempt, like the lists they stand
// for; the key list holds slots, so that a key's lines go with it.
struct CardPlan {
    using Line = std::array<std::int8_t, kLineLength>;  // positions
    int numbers[kPositions];  // by position; 0 where there is no board number
    int keyCount = 0;
    int keyOrder[kKeysPerCard];  // the key list: slots, in their current order
    int keyNumber[kKeysPerCard];
    bool hasLines[kKeysPerCard];  // a key without lines adds none and draws nothing for them
    Line lines[kKeysPerCard][2];
    int lineSize[kKeysPerCard][2];
    int lineOrder[kKeysPerCard][2];  // the slot's two lines, in their current order
    std::uint32_t nonKeys = 0;  // the positions of the non-key list (a bit each, in position order)
    const BingoShape* shape = nullptr;  // counts a shape that is not a 5 x 5 card

    // A slot for the key at a position; -1 when it holds no board number (it is never called then).
    int AddKey(int position) {
        if (numbers[position] == 0 || keyCount == kKeysPerCard) return -1;
        const int s = keyCount++;
        keyOrder[s] = s;
        keyNumber[s] = numbers[position];
        hasLines[s] = false;
        lineSize[s][0] = lineSize[s][1] = 0;
        lineOrder[s][0] = 0;
        lineOrder[s][1] = 1;
        return s;
    }
};

// A card's cell at [h, v] (h the column), as BingoShape and the card store them.
constexpr int Cell(int h, int v) { return h * 5 + v; }

// For each cell, the cells of its two key lines (BingoShape::GetDontKey): [x, v] for x != h, then [h, y]
// for y != v.
using KeyLines = std::array<std::array<CardPlan::Line, 2>, 25>;
constexpr KeyLines MakeKeyLines() {
    KeyLines t{};
    for (int h = 0; h < 5; ++h)
        for (int v = 0; v < 5; ++v) {
            int a = 0, b = 0;
            for (int x = 0; x < 5; ++x)
                if (x != h) t[Cell(h, v)][0][a++] = static_cast<std::int8_t>(Cell(x, v));
            for (int y = 0; y < 5; ++y)
                if (y != v) t[Cell(h, v)][1][b++] = static_cast<std::int8_t>(Cell(h, y));
        }
    return t;
}
constexpr KeyLines kKeyLines = MakeKeyLines();

// A 5 x 5 card from its cells, its keys chosen as BingoShape::CreateKeyAndNoKeyNumber chooses them: the
// top-left corner first, then one key per column at the rows GetKeytNumberIndex draws; the other cells
// in cell order are the non-keys.
void CardFromNumbers(const int (&numbers)[25], CardPlan& card, eng::Random& random) {
    for (int i = 0; i < 25; ++i) card.numbers[i] = IsBoardNumber(numbers[i]) ? numbers[i] : 0;
    const std::array<int, 5> k = BingoShape::GetKeytNumberIndex(random);
    const int keyCells[kKeysPerCard] = {Cell(0, 4), Cell(0, k[0]), Cell(1, k[1]),
                                        Cell(2, k[2]), Cell(3, k[3]), Cell(4, k[4])};
    std::uint32_t isKeyCell = 0;
    card.keyCount = 0;
    for (const int cell : keyCells) {
        isKeyCell |= 1u << cell;
        const int s = card.AddKey(cell);
        if (s < 0) continue;
        card.hasLines[s] = true;
        for (int l = 0; l < 2; ++l) {
            card.lines[s][l] = kKeyLines[static_cast<std::size_t>(cell)][static_cast<std::size_t>(l)];
            card.lineSize[s][l] = kLineLength;
        }
    }
    card.nonKeys = BingoPatterns::kFullCard & ~isKeyCell;
}

// The same from a shape whose keys were chosen already.
void CardFromShape(const BingoShape& shape, CardPlan& card) {
    const bool square = shape._hori == 5 && shape._vert == 5;
    card.shape = square ? nullptr : &shape;
    const int positions = std::min(static_cast<int>(shape.shape.size()), kPositions);
    for (int i = 0; i < kPositions; ++i) {
        const int n = i < positions ? shape.shape[static_cast<std::size_t>(i)].number : 0;
        card.numbers[i] = IsBoardNumber(n) ? n : 0;
    }
    auto positionOf = [&](const BingoNumber* n) {
        const auto at = n ? n - shape.shape.data() : -1;
        return at >= 0 && at < positions ? static_cast<int>(at) : -1;
    };
    card.keyCount = 0;
    for (const BingoNumber* key : shape.keyNumber) {
        const int at = positionOf(key);
        const int s = at < 0 ? -1 : card.AddKey(at);
        if (s < 0) continue;
        const auto* lines = shape.keyToDontKeyMap.find(key);
        if (!lines) continue;
        card.hasLines[s] = true;
        for (int l = 0; l < 2; ++l)
            for (const BingoNumber* n : (*lines)[static_cast<std::size_t>(l)]) {
                const int p = positionOf(n);
                if (p >= 0 && card.lineSize[s][l] < kLineLength)
                    card.lines[s][l][static_cast<std::size_t>(card.lineSize[s][l]++)] = static_cast<std::int8_t>(p);
            }
    }
    card.nonKeys = 0;
    for (const BingoNumber* n : shape.dontkeyNumber) {
        const int p = positionOf(n);
        if (p >= 0) card.nonKeys |= 1u << p;
    }
}

// A daub mask per card, side by side: the compiler keeps the four in one vector register.
using CardMasks = std::array<std::uint32_t, kMaxPlanCards>;

// What the count needs of the cards: for each board number, its cell on each 5 x 5 card as a bit of that
// card's daub mask (0 where it has none), and each such card's free centre. Other shapes count themselves.
struct CardCells {
    std::array<CardMasks, kBoardNumbers + 1> of{};
    CardMasks centres{};
    CardCells(const CardPlan* cards, int count) {
        for (int c = 0; c < count; ++c) {
            if (cards[c].shape) continue;
            const auto lane = static_cast<std::size_t>(c);
            centres[lane] = BingoPatterns::kCentreBit;
            for (int i = 0; i < 25; ++i) of[static_cast<std::size_t>(cards[c].numbers[i])][lane] |= 1u << i;
        }
        of[0] = CardMasks{};  // "no board number" is never called
    }
};

// The bingos the list makes over the cards, each with its centre free.
int CountBingos(const CardPlan* cards, int count, const CardCells& cells, const BallList& list) {
    CardMasks daubed = cells.centres;
    for (int i = 0; i < list.size; ++i) {
        const CardMasks& at = cells.of[static_cast<std::size_t>(list.items[i])];
        for (std::size_t c = 0; c < kMaxPlanCards; ++c) daubed[c] |= at[c];
    }
    // BingoPatterns::CountLines on every card at once (a lane without a card has no daubs and no lines).
    CardMasks lines{};
    for (const std::uint32_t m : BingoPatterns::kLineMasks)
        for (std::size_t c = 0; c < kMaxPlanCards; ++c) lines[c] += (daubed[c] & m) == m ? 1u : 0u;
    int sum = 0;
    for (const std::uint32_t n : lines) sum += static_cast<int>(n);
    for (int c = 0; c < count; ++c)
        if (const BingoShape* shape = cards[c].shape) {
            std::array<unsigned long long, 2> bits{0, 0};
            for (int i = 0; i < list.size; ++i)
                bits[static_cast<std::size_t>(list.items[i] >> 6)] |= 1ull << (list.items[i] & 63);
            sum += const_cast<BingoShape*>(shape)->CountBingoWith(bits);
        }
    return sum;
}

// AddNoKeyNumberToTarget on a key slot: the key's two lines shuffled (in place), then the first one's
// numbers not yet in the list, until it is full.
void AddKeyLine(CardPlan& card, int slot, BallList& list, eng::Random& random) {
    if (!card.hasLines[slot]) return;
    Planner::Shuffle(card.lineOrder[slot], 2, random);
    const int l = card.lineOrder[slot][0];
    for (int i = 0; i < card.lineSize[slot][l] && list.size < kBalls; ++i)
        list.Push(card.numbers[card.lines[slot][l][static_cast<std::size_t>(i)]]);
}

// AddOtherNumber on arrays: the non-key pool (shuffled in place) dipped into up to a random depth, then,
// if still short, any number that is no card's key.
void FillWithOthers(BallList& list, const NumberFlags& isKey, int* pool, int poolSize, eng::Random& random) {
    if (list.size < kBalls) {
        Planner::Shuffle(pool, poolSize, random);
        // A small pool is only dipped into (its first a + 1), so that the rest of the list comes from all
        // over the board.
        const int a = random.Range(14, 17);
        const int end = poolSize < kBalls ? std::min(poolSize, a + 1) : poolSize;
        for (int i = 0; i < end && list.size < kBalls; ++i) list.Push(pool[i]);
    }
    if (list.size < kBalls) {
        int all[kBoardNumbers];
        for (int i = 0; i < kBoardNumbers; ++i) all[i] = i + 1;
        Planner::Shuffle(all, kBoardNumbers, random);
        int n = 0;
        for (int i = 0; i < kBoardNumbers; ++i) {
            all[n] = all[i];
            n += isKey[static_cast<std::size_t>(all[i])] ? 0 : 1;
        }
        Planner::Shuffle(all, n, random);
        for (int i = 0; i < n && list.size < kBalls; ++i) list.Push(all[i]);
    }
}

// The plan (RealGetBingoNumber's steps) over the cards.
std::vector<int> PlanBalls(CardPlan* cards, int count, int bingoCount, Planner::PlanReport& report,
                           eng::Random& random) {
    const int target = bingoCount < 0 ? 0 : bingoCount;
    const int tolerance = static_cast<int>(std::floor(0.3 * target));

    // The key pool (every card's keys) and the non-key pool: the other numbers, once each, in card order.
    NumberFlags isKey{};
    for (int c = 0; c < count; ++c)
        for (int k = 0; k < cards[c].keyCount; ++k) isKey[static_cast<std::size_t>(cards[c].keyNumber[k])] = 1;
    int pool[kBoardNumbers + 1];
    int poolSize = 0;
    NumberFlags taken = isKey;  // keys, numbers in the pool already, and "no board number"
    taken[0] = 1;
    for (int c = 0; c < count; ++c)
        for (std::uint32_t rest = cards[c].nonKeys; rest != 0; rest &= rest - 1) {
            const int n = cards[c].numbers[std::countr_zero(rest)];
            pool[poolSize] = n;
            poolSize += taken[static_cast<std::size_t>(n)] ? 0 : 1;
            taken[static_cast<std::size_t>(n)] = 1;
        }

    const CardCells cells(cards, count);

    BallList list;
    report = Planner::PlanReport{};
    report.target = target;
    for (int attempt = 1; attempt <= Planner::kMaxAttempts; ++attempt) {
        list.Clear();
        int remaining = target;
        int order[kMaxPlanCards];
        for (int c = 0; c < count; ++c) order[c] = c;
        Planner::Shuffle(order, count, random);
        for (int i = 0; i < count; ++i) {
            CardPlan& card = cards[order[i]];
            Planner::Shuffle(card.keyOrder, card.keyCount, random);
            const int m = std::min(remaining, Planner::kMaxKeysPerCard);
            for (int k = 0; k < m && k < card.keyCount && list.size < kBalls; ++k) {
                const int slot = card.keyOrder[k];
                if (!list.Push(card.keyNumber[slot])) continue;
                AddKeyLine(card, slot, list, random);
            }
            remaining -= m;
        }
        FillWithOthers(list, isKey, pool, poolSize, random);
        const int sum = CountBingos(cards, count, cells, list);
        report.attempts = attempt;
        report.sum = sum;
        report.met = target == 0 ? sum == 0 : (sum == target || std::abs(sum - target) <= tolerance);
        if (report.met) break;
    }
    Planner::Shuffle(list.items, list.size, random);
    Planner::Shuffle(list.items, list.size, random);
    return std::vector<int>(list.items, list.items + list.size);
}

// CreateDiamonNumber with the diamond number found: while the player holds no bonus-pool diamond, that
// number goes to a random one of the first 15 places. The number, or -1 when nothing was done.
int MoveDiamondNumber(std::vector<int>& numbers, int diamond) {
    // The store is read only when there is a diamond to move (most rounds have none); neither check draws.
    if (diamond == -1 || numbers.empty()) return -1;
    if (PlayerDataMannager::playerGameDiamonCount() > 0) return -1;
    const int p = eng::Runtime::Current().random.Range(
        0, std::min<int>(Planner::kDiamondPositions, static_cast<int>(numbers.size())));
    auto it = std::find(numbers.begin(), numbers.end(), diamond);
    if (it != numbers.end())
        std::swap(*it, numbers[static_cast<std::size_t>(p)]);
    else
        numbers[static_cast<std::size_t>(p)] = diamond;
    return diamond;
}
}  // namespace

int VdioBingoNumberPlanner::GetBingoCount(int carCount) {
    if (carCount < 1 || carCount > 4) {
        eng::Log("number planner: no plan for " + std::to_string(carCount) + " cards; aiming for 0 bingos");
        return 0;
    }
    const int spin = PriteSlotPlayerDataMannager::playerNowSpinTime();
    // A new player's first round gives one bingo per card.
    if (spin < 2) return carCount;
    const std::size_t c = static_cast<std::size_t>(carCount - 1);
    int t = 0;
    if (eng::Runtime::Current().random.Value() < _cardCountToReward[c])
        t = PlayerDataMannager::NowPlayerNeedGetBingoCount(carCount);
    const int sinceWin = spin - PlayerDataMannager::playerEarnZhuanshiLastSpin();
    if (sinceWin <= _cardCountToGetBingoInterval[c]) return t;
    // Too long without a win: at least one bingo now.
    return t == 0 ? 1 : t;
}

std::vector<int> VdioBingoNumberPlanner::GetBingoNumber2(int bingoCount, Cards cards) {
    // One shape per dealt card, as BingoShape would make it, straight into the planner's arrays.
    eng::Random& random = eng::Runtime::Current().random;
    CardPlan plans[kMaxPlanCards];
    int count = 0;
    int diamond = -1;  // GetdiamonNumber's, found on the way
    for (std::size_t c = 0; c < cards.size(); ++c) {
        if (!cards[c]) continue;
        const auto& cells = cards[c]->allNewGirdNodes();
        if (cells.size() != 25u) continue;  // a card not dealt yet has nothing to plan for
        if (count == kMaxPlanCards) {
            eng::Log("number planner: more than " + std::to_string(kMaxPlanCards) + " cards; the rest are left out");
            if (diamond == -1) diamond = GetdiamonNumber(cards.subspan(c));
            break;
        }
        int numbers[25];
        for (int i = 0; i < 25; ++i) {
            const BingoGirdNode& cell = cells[static_cast<std::size_t>(i)];
            numbers[i] = cell.number;
            if (diamond == -1 && cell.itemType == ItemType::Diamond) diamond = cell.number;
        }
        CardFromNumbers(numbers, plans[count++], random);
    }
    std::vector<int> list = PlanBalls(plans, count, bingoCount, m_LastPlan, random);
    m_LastPlan.diamondNumber = MoveDiamondNumber(list, diamond);
    return list;
}

std::optional<std::vector<int>> VdioBingoNumberPlanner::NumbersBallToNumberList(const std::vector<BingoNumber*>* number) {
    if (!number) return std::nullopt;
    std::vector<int> out;
    out.reserve(number->size());
    for (const BingoNumber* n : *number)
        if (n) out.push_back(n->number);
    return out;
}

std::vector<int> VdioBingoNumberPlanner::DoubleListToAngleList(const std::vector<std::vector<int>>& src) {
    std::vector<int> out;
    NumberSet seen;
    for (const auto& list : src)
        for (int n : list)
            if (!seen.Has(n)) {
                seen.Add(n);
                out.push_back(n);
            }
    return out;
}

std::optional<VdioBingoNumberPlanner::NumberKeyMap> VdioBingoNumberPlanner::KeyBallMapToNumberKeyMap(
    const ShapeKeyMap* src) {
    if (!src) return std::nullopt;
    NumberKeyMap out;
    out.reserve(src->size());
    for (const auto& [key, lines] : *src) {
        auto& dst = out[key->number];
        for (std::size_t i = 0; i < 2; ++i)
            for (const BingoNumber* n : lines[i])
                if (n) dst[i].push_back(n->number);
    }
    return out;
}

void VdioBingoNumberPlanner::AddNoKeyNumberToTarget(NumberKeyMap& keyToNoKeyMap, int key, std::vector<int>& temp,
                                                    int maxCount) {
    auto* lines = keyToNoKeyMap.find(key);
    if (!lines) return;
    Shuffle(lines->data(), 2, eng::Runtime::Current().random);
    for (int n : (*lines)[0]) {
        if (static_cast<int>(temp.size()) >= maxCount) return;
        if (!Contains(temp, n)) temp.push_back(n);
    }
}

std::vector<int> VdioBingoNumberPlanner::AddOtherNumber(const std::vector<int>& old,
                                                        const std::vector<int>& tempKeyNumbers,
                                                        std::vector<int>& tempNoKeyNumber) {
    if (static_cast<int>(old.size()) >= _bingoNnmbersCount) return old;
    // Numbers that are no board numbers are never balls: they stay out of the list and leave the pool.
    BallList list;
    for (int n : old)
        if (IsBoardNumber(n)) list.Push(n);
    NumberFlags keys{};
    for (int n : tempKeyNumbers)
        if (IsBoardNumber(n)) keys[static_cast<std::size_t>(n)] = 1;
    std::erase_if(tempNoKeyNumber, [](int n) { return !IsBoardNumber(n); });
    FillWithOthers(list, keys, tempNoKeyNumber.data(), static_cast<int>(tempNoKeyNumber.size()),
                   eng::Runtime::Current().random);
    return std::vector<int>(list.items, list.items + list.size);
}

int VdioBingoNumberPlanner::CountShapesBingo(std::vector<BingoShape>& shapes, const std::vector<int>& numbers) {
    const auto bits = NumberSet::Of(numbers).bits();
    int sum = 0;
    // Each card marked with the list and its free centre, counted, and cleared again.
    for (BingoShape& shape : shapes) sum += shape.CountBingoWith(bits);
    return sum;
}

std::vector<int> VdioBingoNumberPlanner::RealGetBingoNumber(std::vector<BingoShape>& shapes, int bingoCount,
                                                            Cards cards) {
    CardPlan plans[kMaxPlanCards];
    int count = 0;
    for (const BingoShape& shape : shapes) {
        if (count == kMaxPlanCards) {
            eng::Log("number planner: more than " + std::to_string(kMaxPlanCards) + " cards; the rest are left out");
            break;
        }
        CardFromShape(shape, plans[count++]);
    }
    std::vector<int> list = PlanBalls(plans, count, bingoCount, m_LastPlan, eng::Runtime::Current().random);
    m_LastPlan.diamondNumber = CreateDiamonNumber(list, cards);
    return list;
}

int VdioBingoNumberPlanner::GetdiamonNumber(Cards cards) {
    for (RaltoGird* card : cards) {
        if (!card) continue;
        for (const BingoGirdNode& cell : card->allNewGirdNodes())
            if (cell.itemType == ItemType::Diamond) return cell.number;
    }
    return -1;
}

int VdioBingoNumberPlanner::CreateDiamonNumber(std::vector<int>& numbers, Cards cards) {
    return MoveDiamondNumber(numbers, GetdiamonNumber(cards));
}
