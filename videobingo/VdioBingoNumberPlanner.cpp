#include "videobingo/VdioBingoNumberPlanner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "bingo/BingoPatterns.h"
#include "bingo/PlayerDataMannager.h"
#include "bingo/RaltoGird.h"
#include "core/CommonTools.h"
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
// Everything below draws from the generator exactly as the list operations above do (the same shuffles
// in the same order), without touching the heap: the planner runs for every round of the simulator.

constexpr int kMaxPlanCards = 8;
constexpr int kKeysPerCard = 6;
constexpr int kLineLength = 4;

// The game's list shuffle (CommonTools::RandomConfuseList from 0): every position swapped with a uniformly
// chosen one, in order.
template <class T>
void Shuffle(T* items, int n, eng::Random& random) {
    for (int i = 0; i < n; ++i) {
        const int j = random.Range(0, n);
        if (j != i) std::swap(items[i], items[j]);
    }
}

// Numbers 0..127 as bits (the board's numbers are 1..75).
struct Bits {
    std::uint64_t w[2] = {0, 0};
    bool Has(int n) const { return static_cast<unsigned>(n) < 128u && ((w[n >> 6] >> (n & 63)) & 1u); }
    void Add(int n) {
        if (static_cast<unsigned>(n) < 128u) w[n >> 6] |= 1ull << (n & 63);
    }
};

// A list of at most N numbers with a bit per number it holds.
template <int N>
struct NumberList {
    int items[N];
    int size = 0;
    Bits has;
    bool Push(int n) {
        if (size >= N || has.Has(n)) return false;
        items[size++] = n;
        has.Add(n);
        return true;
    }
};

// One card as the planner sees it: its numbers by cell, its keys (shuffled in place from attempt to
// attempt, like the list they stand for), its non-keys, and each key's two lines (also kept shuffled).
struct CardPlan {
    int numbers[25];
    int keys[kKeysPerCard];
    int keyCount = 0;
    int nonKeys[25];
    int nonKeyCount = 0;
    int keyOf[kKeysPerCard];  // the key of each entry of lines, in the order the keys were chosen
    int lines[kKeysPerCard][2][kLineLength];
    int lineSize[kKeysPerCard][2];
    int entries = 0;
    const BingoShape* shape = nullptr;  // counts a shape that is not a 5 x 5 card
    int Entry(int key) const {
        for (int e = 0; e < entries; ++e)
            if (keyOf[e] == key) return e;
        return -1;
    }
};

// A 5 x 5 card from its cells, its keys chosen as BingoShape::CreateKeyAndNoKeyNumber chooses them: the
// top-left corner first, then one key per column at the rows GetKeytNumberIndex draws; each key's lines are
// its row and its column without it.
void CardFromNumbers(const int (&numbers)[25], CardPlan& card) {
    std::copy(std::begin(numbers), std::end(numbers), card.numbers);
    const std::array<int, 5> k = BingoShape::GetKeytNumberIndex();
    auto cellAt = [](int h, int v) { return h * 5 + v; };
    int keyCells[kKeysPerCard];
    int keys = 0;
    keyCells[keys++] = cellAt(0, 4);
    card.nonKeyCount = 0;
    for (int h = 0; h < 5; ++h)
        for (int v = 0; v < 5; ++v) {
            if (h == 0 && v == 4) continue;
            if (v == k[static_cast<std::size_t>(h)])
                keyCells[keys++] = cellAt(h, v);
            else
                card.nonKeys[card.nonKeyCount++] = numbers[cellAt(h, v)];
        }
    card.keyCount = keys;
    card.entries = 0;
    for (int i = 0; i < keys; ++i) {
        const int cell = keyCells[i];
        const int h = cell / 5, v = cell % 5;
        card.keys[i] = numbers[cell];
        if (card.Entry(numbers[cell]) >= 0) continue;
        const int e = card.entries++;
        card.keyOf[e] = numbers[cell];
        card.lineSize[e][0] = card.lineSize[e][1] = 0;
        for (int x = 0; x < 5; ++x)
            if (x != h) card.lines[e][0][card.lineSize[e][0]++] = numbers[cellAt(x, v)];
        for (int y = 0; y < 5; ++y)
            if (y != v) card.lines[e][1][card.lineSize[e][1]++] = numbers[cellAt(h, y)];
    }
}

// The same from a shape whose keys were chosen already.
void CardFromShape(const BingoShape& shape, CardPlan& card) {
    const bool square = shape._hori == 5 && shape._vert == 5;
    card.shape = square ? nullptr : &shape;
    for (int i = 0; i < 25; ++i) card.numbers[i] = square ? shape.shape[static_cast<std::size_t>(i)].number : -1;
    card.keyCount = 0;
    for (const BingoNumber* n : shape.keyNumber)
        if (n && card.keyCount < kKeysPerCard) card.keys[card.keyCount++] = n->number;
    card.nonKeyCount = 0;
    for (const BingoNumber* n : shape.dontkeyNumber)
        if (n && card.nonKeyCount < 25) card.nonKeys[card.nonKeyCount++] = n->number;
    card.entries = 0;
    for (const auto& [key, lines] : shape.keyToDontKeyMap) {
        if (card.entries >= kKeysPerCard || card.Entry(key->number) >= 0) continue;
        const int e = card.entries++;
        card.keyOf[e] = key->number;
        for (int l = 0; l < 2; ++l) {
            card.lineSize[e][l] = 0;
            for (const BingoNumber* n : lines[static_cast<std::size_t>(l)])
                if (n && card.lineSize[e][l] < kLineLength) card.lines[e][l][card.lineSize[e][l]++] = n->number;
        }
    }
}

int CountCard(const CardPlan& card, const Bits& called) {
    if (card.shape) {
        std::array<unsigned long long, 2> bits{called.w[0], called.w[1]};
        return const_cast<BingoShape*>(card.shape)->CountBingoWith(bits);
    }
    std::uint32_t mask = BingoPatterns::kCentreBit;
    for (int i = 0; i < 25; ++i) mask |= (called.Has(card.numbers[i]) ? 1u : 0u) << i;
    return BingoPatterns::CountLines(mask);
}

using BallList = NumberList<VdioBingoNumberPlanner::_bingoNnmbersCount>;

// AddNoKeyNumberToTarget on a card entry: the key's two lines shuffled (in place), then the first one's
// numbers not yet in the list, until it is full.
void AddKeyLine(CardPlan& card, int key, BallList& list, eng::Random& random) {
    const int e = card.Entry(key);
    if (e < 0) return;
    int order[2] = {0, 1};
    // The two lines trade places as the list shuffle would swap them.
    for (int i = 0; i < 2; ++i) {
        const int j = random.Range(0, 2);
        if (j != i) std::swap(order[i], order[j]);
    }
    if (order[0] == 1) {
        std::swap(card.lines[e][0], card.lines[e][1]);
        std::swap(card.lineSize[e][0], card.lineSize[e][1]);
    }
    for (int i = 0; i < card.lineSize[e][0]; ++i) {
        if (list.size >= VdioBingoNumberPlanner::_bingoNnmbersCount) return;
        list.Push(card.lines[e][0][i]);
    }
}

// AddOtherNumber on arrays: the non-key pool (shuffled in place) dipped into up to a random depth, then,
// if still short, any number that is no card's key.
void FillWithOthers(BallList& list, const Bits& keyPool, int* pool, int poolSize, eng::Random& random) {
    const int want = VdioBingoNumberPlanner::_bingoNnmbersCount;
    if (list.size < want) {
        Shuffle(pool, poolSize, random);
        // A small pool is only dipped into, so that the rest of the list comes from all over the board.
        const int a = random.Range(14, 17);
        for (int i = 0; i < poolSize; ++i) {
            if (i > a && poolSize < want) break;
            if (list.size >= want) break;
            list.Push(pool[i]);
        }
    }
    if (list.size < want) {
        int all[75];
        for (int i = 0; i < 75; ++i) all[i] = i + 1;
        Shuffle(all, 75, random);
        int n = 0;
        for (int i = 0; i < 75; ++i)
            if (!keyPool.Has(all[i])) all[n++] = all[i];
        Shuffle(all, n, random);
        for (int i = 0; i < n && list.size < want; ++i) list.Push(all[i]);
    }
}

// The plan (RealGetBingoNumber's steps) over the cards.
std::vector<int> PlanBalls(CardPlan* cards, int count, int bingoCount, VdioBingoNumberPlanner::PlanReport& report) {
    using Planner = VdioBingoNumberPlanner;
    eng::Random& random = eng::Runtime::Current().random;
    const int target = bingoCount < 0 ? 0 : bingoCount;
    const int tolerance = static_cast<int>(std::floor(0.3 * target));

    // The key pool (every card's keys without repeats) and the non-key pool (the rest, without the keys).
    NumberList<128> keyPool;
    for (int c = 0; c < count; ++c)
        for (int k = 0; k < cards[c].keyCount; ++k) keyPool.Push(cards[c].keys[k]);
    NumberList<128> nonKeyPool;
    for (int c = 0; c < count; ++c)
        for (int k = 0; k < cards[c].nonKeyCount; ++k)
            if (!keyPool.has.Has(cards[c].nonKeys[k])) nonKeyPool.Push(cards[c].nonKeys[k]);

    BallList list;
    report = Planner::PlanReport{};
    report.target = target;
    for (int attempt = 1; attempt <= Planner::kMaxAttempts; ++attempt) {
        list = BallList{};
        int remaining = target;
        int order[kMaxPlanCards];
        for (int c = 0; c < count; ++c) order[c] = c;
        Shuffle(order, count, random);
        for (int i = 0; i < count; ++i) {
            CardPlan& card = cards[order[i]];
            Shuffle(card.keys, card.keyCount, random);
            const int m = std::min(remaining, Planner::kMaxKeysPerCard);
            for (int k = 0; k < m && k < card.keyCount && list.size < Planner::_bingoNnmbersCount; ++k) {
                const int key = card.keys[k];
                if (!list.Push(key)) continue;
                AddKeyLine(card, key, list, random);
            }
            remaining -= m;
        }
        FillWithOthers(list, keyPool.has, nonKeyPool.items, nonKeyPool.size, random);
        int sum = 0;
        for (int c = 0; c < count; ++c) sum += CountCard(cards[c], list.has);
        report.attempts = attempt;
        report.sum = sum;
        report.met = target == 0 ? sum == 0 : (sum == target || std::abs(sum - target) <= tolerance);
        if (report.met) break;
    }
    Shuffle(list.items, list.size, random);
    Shuffle(list.items, list.size, random);
    return std::vector<int>(list.items, list.items + list.size);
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
    CardPlan plans[kMaxPlanCards];
    int count = 0;
    for (RaltoGird* card : cards) {
        if (!card) continue;
        const auto& cells = card->allNewGirdNodes();
        if (cells.size() != 25u) continue;  // a card not dealt yet has nothing to plan for
        if (count == kMaxPlanCards) {
            eng::Log("number planner: more than " + std::to_string(kMaxPlanCards) + " cards; the rest are left out");
            break;
        }
        int numbers[25];
        for (int i = 0; i < 25; ++i) numbers[i] = cells[static_cast<std::size_t>(i)].number;
        CardFromNumbers(numbers, plans[count++]);
    }
    std::vector<int> list = PlanBalls(plans, count, bingoCount, m_LastPlan);
    m_LastPlan.diamondNumber = CreateDiamonNumber(list, cards);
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
    CommonTools::RandomConfuseList(*lines, 0);
    for (int n : (*lines)[0]) {
        if (static_cast<int>(temp.size()) >= maxCount) return;
        if (!Contains(temp, n)) temp.push_back(n);
    }
}

std::vector<int> VdioBingoNumberPlanner::AddOtherNumber(const std::vector<int>& old,
                                                        const std::vector<int>& tempKeyNumbers,
                                                        std::vector<int>& tempNoKeyNumber) {
    if (static_cast<int>(old.size()) >= _bingoNnmbersCount) return old;
    BallList list;
    for (int n : old) list.Push(n);
    Bits keys;
    for (int n : tempKeyNumbers) keys.Add(n);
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
    std::vector<int> list = PlanBalls(plans, count, bingoCount, m_LastPlan);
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
    if (PlayerDataMannager::playerGameDiamonCount() > 0) return -1;
    const int diamond = GetdiamonNumber(cards);
    if (diamond == -1 || numbers.empty()) return -1;
    const int p =
        eng::Runtime::Current().random.Range(0, std::min<int>(kDiamondPositions, static_cast<int>(numbers.size())));
    auto it = std::find(numbers.begin(), numbers.end(), diamond);
    if (it != numbers.end())
        std::swap(*it, numbers[static_cast<std::size_t>(p)]);
    else
        numbers[static_cast<std::size_t>(p)] = diamond;
    return diamond;
}
