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
// The plan runs for every round of the simulator, so it works on small arrays and bit sets without touching
// the heap, and tests and adds numbers without branching on them (whether a number is new is a coin toss the
// processor cannot predict). It shuffles the same lists as the list operations do and reads them at the same
// steps, so it plans what they plan; it only leaves out draws whose outcome is never looked at:
// - a card's key list is shuffled every attempt, but its draws are taken only when the card next places
//   keys (a list nobody reads again needs none);
// - shuffling a key's two lines picks either line with even odds whatever their order was, so the choice
//   is one bit of a shared word of coins;
// - the card order only matters when there are keys to place, and the non-key fill's depth only when the
//   pool is small.

using Planner = VdioBingoNumberPlanner;

constexpr int kMaxPlanCards = 4;  // a round has one to four cards
constexpr int kKeysPerCard = 6;
constexpr int kLineLength = 4;
constexpr int kPositions = BingoShape::kMaxSide * BingoShape::kMaxSide;
constexpr int kBalls = Planner::_bingoNnmbersCount;
constexpr int kBoardNumbers = 75;

// The board's numbers are 1..75; anything else a card may hold is never planned.
bool IsBoardNumber(int n) { return n >= 1 && n <= kBoardNumbers; }

// A flag per board number, indexed by the number (index 0 stands for "no board number"). Flags rather than
// bits: adding one number never waits for the last one added.
using NumberFlags = std::array<std::uint8_t, kBoardNumbers + 1>;

// A daub mask per card, side by side: the compiler keeps the four in one vector register.
using CardMasks = std::array<std::uint32_t, kMaxPlanCards>;
// For each board number, its cell on each 5 x 5 card as a bit of that card's daub mask (0 where it has none).
// Flat, lane c of number n at [n * kMaxPlanCards + c], so that a card's cells are written with one index.
using CellsOfNumber = std::array<std::uint32_t, (kBoardNumbers + 1) * kMaxPlanCards>;
constexpr CellsOfNumber kNoCells{};

// The ball list being built: at most 29 different board numbers, a flag for each number it holds, and the
// cells its numbers daub on the cards (marked as numbers go in, so that the count needs no second walk).
struct BallList {
    static constexpr NumberFlags kEmpty = [] {
        NumberFlags f{};
        f[0] = 1;  // "no board number" counts as held, so that it never goes in
        return f;
    }();
    explicit BallList(const CellsOfNumber& cellsOf = kNoCells) : of(cellsOf) {}
    int items[kBalls + 1];  // a spare slot: a number refused is written there and not counted
    int size = 0;
    NumberFlags has = kEmpty;
    CardMasks daubed{};
    const CellsOfNumber& of;
    void Clear() {
        size = 0;
        has = kEmpty;
        daubed = {};
    }
    void Daub(std::size_t n) {
        for (std::size_t c = 0; c < kMaxPlanCards; ++c) daubed[c] |= of[n * kMaxPlanCards + c];
    }
    // Appends a number 0..75 unless the list holds it already (0 always) or is full; whether it did.
    bool Push(int n) {
        const auto at = static_cast<std::size_t>(n);
        const bool room = size < kBalls;
        const bool fresh = !has[at] & room;
        items[size] = n;
        size += fresh ? 1 : 0;
        has[at] |= fresh ? 1 : 0;
        Daub(room ? at : 0);  // a number held already daubs nothing new
        return fresh;
    }
    // Push for each number in turn until the list is full, with the count, the marks and the table in
    // registers (a flag written could be any of the members, as far as the compiler knows).
    template <class T>
    void PushAll(const T* numbers, int count) {
        PushEach(count, [numbers](int i) { return static_cast<std::size_t>(numbers[i]); });
    }
    // The same for the numbers number(0) .. number(count - 1).
    template <class Number>
    void PushEach(int count, Number number) {
        const CellsOfNumber& cells = of;
        auto n = static_cast<std::size_t>(size);  // unsigned: indexes without a sign extension each time
        CardMasks d = daubed;
        for (int i = 0; i < count; ++i) {
            if (n == kBalls) break;  // one test a number (written with the loop's, GCC tests both every time)
            const std::size_t v = number(i);
            items[n] = static_cast<int>(v);
            n += has[v] ? 0 : 1;
            has[v] = 1;  // held now, whether it was before or not
            for (std::size_t c = 0; c < kMaxPlanCards; ++c) d[c] |= cells[v * kMaxPlanCards + c];
        }
        size = static_cast<int>(n);
        daubed = d;
    }
};

// Even coins, 64 from each draw, taken one at a time.
class Coins {
public:
    explicit Coins(eng::Random& random) : random_(random) {}
    int Toss() {
        if (left_ == 0) {
            bits_ = random_.Next();
            left_ = 64;
        }
        const int coin = static_cast<int>(bits_ & 1u);
        bits_ >>= 1;
        --left_;
        return coin;
    }

private:
    eng::Random& random_;
    std::uint64_t bits_ = 0;
    int left_ = 0;
};

// The two lines of a key: the other positions of its row, then of its column.
struct KeyLines {
    std::array<std::array<std::uint8_t, kLineLength>, 2> positions;
    std::array<int, 2> size;
};

// A card's cell at [h, v] (h the column), as BingoShape and the card store them.
constexpr int Cell(int h, int v) { return h * 5 + v; }

// For each cell of a 5 x 5 card, its key lines (BingoShape::GetDontKey): [x, v] for x != h, then [h, y]
// for y != v.
constexpr std::array<KeyLines, 25> MakeKeyLines() {
    std::array<KeyLines, 25> t{};
    for (int h = 0; h < 5; ++h)
        for (int v = 0; v < 5; ++v) {
            KeyLines& l = t[Cell(h, v)];
            l.size = {kLineLength, kLineLength};
            int a = 0, b = 0;
            for (int x = 0; x < 5; ++x)
                if (x != h) l.positions[0][a++] = static_cast<std::uint8_t>(Cell(x, v));
            for (int y = 0; y < 5; ++y)
                if (y != v) l.positions[1][b++] = static_cast<std::uint8_t>(Cell(h, y));
        }
    return t;
}
constexpr std::array<KeyLines, 25> kKeyLines = MakeKeyLines();

// One card as the plan sees it, by position (a 5 x 5 card's positions are its cells in cell order). Its key
// list is shuffled in place from attempt to attempt, like the list it stands for; it holds slots, so that a
// key's lines go with it.
struct CardPlan {
    std::uint8_t numbers[kPositions];  // by position; 0 where there is no board number
    int keyCount = 0;
    std::uint8_t keyOrder[kKeysPerCard];  // the key list: slots, in their current order
    int keyShufflesDue = 0;               // shuffles of the key list owed since it was last read
    std::uint8_t keyNumber[kKeysPerCard];
    const KeyLines* lines[kKeysPerCard];  // none: the key adds no line
    KeyLines shapeLines[kKeysPerCard];    // the lines of a shape's keys (a card's come from kKeyLines)
    std::uint32_t nonKeys = 0;            // the positions of the non-key list (a bit each, in position order)
    std::uint32_t keyCells = 0;           // the positions of the keys, with a board number or not
    const BingoShape* shape = nullptr;    // counts a shape that is not a 5 x 5 card

    // The key at a position takes the next slot, unless it holds no board number (it is never called then).
    // The caller marks the position in keyCells.
    void AddKey(int position, const KeyLines* keyLines) {
        const int s = keyCount;
        keyOrder[s] = static_cast<std::uint8_t>(s);
        keyNumber[s] = numbers[position];
        lines[s] = keyLines;
        keyCount += numbers[position] != 0 ? 1 : 0;
    }
    // The key list as it is after every shuffle owed, to be read now.
    void ShuffleKeysOwed(eng::Random& random) {
        for (; keyShufflesDue > 0; --keyShufflesDue) Planner::Shuffle(keyOrder, keyCount, random);
    }
};

// A 5 x 5 card's key cells for each of BingoShape's key-row choices, in the order
// BingoShape::CreateKeyAndNoKeyNumber lists them: the top-left corner first, then one key per column at its
// row; and their cells as a mask.
struct DealtKeys {
    std::array<std::uint8_t, kKeysPerCard> cells;
    std::uint32_t mask;
};
constexpr auto kDealtKeys = [] {
    std::array<DealtKeys, BingoShape::kKeyRowChoices.size()> t{};
    for (std::size_t c = 0; c < t.size(); ++c) {
        const std::array<int, 5>& k = BingoShape::kKeyRowChoices[c];
        t[c].cells = {static_cast<std::uint8_t>(Cell(0, 4)), static_cast<std::uint8_t>(Cell(0, k[0])),
                      static_cast<std::uint8_t>(Cell(1, k[1])), static_cast<std::uint8_t>(Cell(2, k[2])),
                      static_cast<std::uint8_t>(Cell(3, k[3])), static_cast<std::uint8_t>(Cell(4, k[4]))};
        for (const std::uint8_t cell : t[c].cells) t[c].mask |= 1u << cell;
    }
    return t;
}();

// A 5 x 5 card from its cells (numbers already board numbers or 0), its keys chosen as
// BingoShape::CreateKeyAndNoKeyNumber chooses them (the key-row choice drawn); the other cells in cell
// order are the non-keys.
void CardFromNumbers(CardPlan& card, int choice) {
    const DealtKeys& keys = kDealtKeys[static_cast<std::size_t>(choice)];
    card.keyCount = 0;
    card.keyShufflesDue = 0;
    card.shape = nullptr;
    for (const std::uint8_t cell : keys.cells) card.AddKey(cell, &kKeyLines[cell]);
    card.keyCells = keys.mask;
    card.nonKeys = BingoPatterns::kFullCard & ~keys.mask;
}

// The same from a shape whose keys were chosen already.
void CardFromShape(const BingoShape& shape, CardPlan& card) {
    const bool square = shape._hori == 5 && shape._vert == 5;
    card.shape = square ? nullptr : &shape;
    card.keyShufflesDue = 0;
    const int positions = std::min(static_cast<int>(shape.shape.size()), kPositions);
    for (int i = 0; i < kPositions; ++i) {
        const int n = i < positions ? shape.shape[static_cast<std::size_t>(i)].number : 0;
        card.numbers[i] = static_cast<std::uint8_t>(IsBoardNumber(n) ? n : 0);
    }
    auto positionOf = [&](const BingoNumber* n) {
        const auto at = n ? n - shape.shape.data() : -1;
        return at >= 0 && at < positions ? static_cast<int>(at) : -1;
    };
    card.keyCount = 0;
    card.keyCells = 0;
    for (const BingoNumber* key : shape.keyNumber) {
        const int at = positionOf(key);
        if (at < 0 || card.keyCount == kKeysPerCard) continue;
        const auto* lines = shape.keyToDontKeyMap.find(key);
        KeyLines& own = card.shapeLines[card.keyCount];
        own = KeyLines{};
        if (lines)
            for (std::size_t l = 0; l < 2; ++l)
                for (const BingoNumber* n : (*lines)[l]) {
                    const int p = positionOf(n);
                    if (p >= 0 && own.size[l] < kLineLength)
                        own.positions[l][static_cast<std::size_t>(own.size[l]++)] = static_cast<std::uint8_t>(p);
                }
        card.keyCells |= 1u << at;
        card.AddKey(at, lines ? &own : nullptr);
    }
    card.nonKeys = 0;
    for (const BingoNumber* n : shape.dontkeyNumber) {
        const int p = positionOf(n);
        if (p >= 0) card.nonKeys |= 1u << p;
    }
}

// Whether no line of the card can complete unless one of its keys is called: a 5 x 5 card whose every line
// holds a key cell other than the free centre (a key cell without a board number is never daubed at all).
bool KeysMeetEveryLine(const CardPlan& card) {
    if (card.shape) return false;
    const std::uint32_t keys = card.keyCells & ~BingoPatterns::kCentreBit;
    for (const std::uint32_t line : BingoPatterns::kLineMasks)
        if ((line & keys) == 0) return false;
    return true;
}

// What the count needs of the cards: for each board number, its cells on the 5 x 5 cards, and each such
// card's free centre. Other shapes count themselves.
struct CardCells {
    CellsOfNumber of;
    CardMasks centres{};
    bool shapes = false;  // some card is a shape that counts itself
    void Build(const CardPlan* cards, int count) {
        of = {};
        for (int c = 0; c < count; ++c) {
            shapes |= cards[c].shape != nullptr;
            if (cards[c].shape) continue;
            const auto lane = static_cast<std::size_t>(c);
            centres[lane] = BingoPatterns::kCentreBit;
#pragma GCC unroll 25
            for (int i = 0; i < 25; ++i) of[std::size_t{cards[c].numbers[i]} * kMaxPlanCards + lane] |= 1u << i;
        }
        for (std::size_t c = 0; c < kMaxPlanCards; ++c) of[c] = 0;  // "no board number" is never called
    }
};

// The bingos the list makes over the cards, each with its centre free.
int CountBingos(const CardPlan* cards, int count, const CardCells& cells, const BallList& list) {
    CardMasks daubed = list.daubed;
    for (std::size_t c = 0; c < kMaxPlanCards; ++c) daubed[c] |= cells.centres[c];
    // BingoPatterns::CountLines on every card at once (a lane without a card has no daubs and no lines).
    CardMasks lines{};
    for (const std::uint32_t m : BingoPatterns::kLineMasks)
        for (std::size_t c = 0; c < kMaxPlanCards; ++c) lines[c] += (daubed[c] & m) == m ? 1u : 0u;
    int sum = 0;
    for (const std::uint32_t n : lines) sum += static_cast<int>(n);
    if (!cells.shapes) return sum;
    for (int c = 0; c < count; ++c)
        if (const BingoShape* shape = cards[c].shape) {
            std::array<unsigned long long, 2> bits{0, 0};
            for (int i = 0; i < list.size; ++i)
                bits[static_cast<std::size_t>(list.items[i] >> 6)] |= 1ull << (list.items[i] & 63);
            sum += const_cast<BingoShape*>(shape)->CountBingoWith(bits);
        }
    return sum;
}

// AddNoKeyNumberToTarget on a key slot: one of the key's two lines (even odds), its numbers not yet in the
// list, until it is full.
void AddKeyLine(const CardPlan& card, int slot, BallList& list, Coins& coins) {
    const KeyLines* lines = card.lines[slot];
    if (!lines) return;
    const auto l = static_cast<std::size_t>(coins.Toss());
    const std::uint8_t* const at = lines->positions[l].data();
    list.PushEach(lines->size[l], [&](int i) { return std::size_t{card.numbers[at[i]]}; });
}

// AddOtherNumber on arrays: the non-key pool (shuffled in place) dipped into up to a random depth, then,
// if still short, any number that is no card's key.
template <class T>
void FillWithOthers(BallList& list, const NumberFlags& isKey, T* pool, int poolSize, eng::Random& random) {
    if (list.size < kBalls) {
        Planner::Shuffle(pool, poolSize, random);
        // A small pool is only dipped into (its first a + 1), so that the rest of the list comes from all
        // over the board.
        const int end = poolSize < kBalls ? std::min(poolSize, random.Range(14, 17) + 1) : poolSize;
        list.PushAll(pool, end);
    }
    if (list.size < kBalls) {
        constexpr auto kAllNumbers = [] {
            std::array<std::uint8_t, kBoardNumbers> a{};
            for (int i = 0; i < kBoardNumbers; ++i) a[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
            return a;
        }();
        std::array<std::uint8_t, kBoardNumbers> all = kAllNumbers;
        Planner::Shuffle(all.data(), kBoardNumbers, random);
        std::size_t n = 0;  // unsigned: indexes without a sign extension each time
#pragma GCC unroll 15
        for (int i = 0; i < kBoardNumbers; ++i) {
            all[n] = all[i];
            n += isKey[all[i]] ? 0 : 1;
        }
        Planner::Shuffle(all.data(), static_cast<int>(n), random);
        list.PushAll(all.data(), static_cast<int>(n));
    }
}

// The plan (RealGetBingoNumber's steps) over the cards, into out.
void PlanBalls(CardPlan* cards, int count, int bingoCount, Planner::PlanReport& report, eng::Random& random,
               std::vector<int>& out) {
    const int target = bingoCount < 0 ? 0 : bingoCount;
    const int tolerance = static_cast<int>(std::floor(0.3 * target));

    // The key pool (every card's keys) and the non-key pool: the other numbers, once each, in card order.
    NumberFlags isKey{};
    for (int c = 0; c < count; ++c)
        for (int k = 0; k < cards[c].keyCount; ++k) isKey[static_cast<std::size_t>(cards[c].keyNumber[k])] = 1;
    std::uint8_t pool[kBoardNumbers + 1];
    std::size_t poolSize = 0;
    NumberFlags taken = isKey;  // keys, numbers in the pool already, and "no board number"
    taken[0] = 1;
    auto add = [&](std::uint8_t n) {
        pool[poolSize] = n;
        poolSize += taken[n] ? 0 : 1;
        taken[n] = 1;
    };
    for (int c = 0; c < count; ++c) {
        const CardPlan& card = cards[c];
        if ((card.nonKeys | card.keyCells) == BingoPatterns::kFullCard) {
            // Every other cell is a key, whose number is taken already: all cells in order come to the same.
#pragma GCC unroll 25
            for (int i = 0; i < 25; ++i) add(card.numbers[i]);
        } else {
            for (std::uint32_t rest = card.nonKeys; rest != 0; rest &= rest - 1) add(card.numbers[std::countr_zero(rest)]);
        }
    }

    // Without keys to place the fill brings in no card's key, so when every line holds a key nothing can
    // complete: the count is known to be 0 and is not made.
    bool noKeysNoBingo = target == 0;
    for (int c = 0; c < count; ++c) noKeysNoBingo = noKeysNoBingo && KeysMeetEveryLine(cards[c]);
    CardCells cells;
    if (!noKeysNoBingo) cells.Build(cards, count);
    Coins coins(random);

    BallList list(noKeysNoBingo ? kNoCells : cells.of);
    report = Planner::PlanReport{};
    report.target = target;
    for (int attempt = 1; attempt <= Planner::kMaxAttempts; ++attempt) {
        list.Clear();
        int order[kMaxPlanCards];
        for (int c = 0; c < count; ++c) order[c] = c;
        if (target > 0) Planner::Shuffle(order, count, random);
        int remaining = target;
        for (int i = 0; i < count; ++i) {
            CardPlan& card = cards[order[i]];
            ++card.keyShufflesDue;
            const int m = std::min(remaining, Planner::kMaxKeysPerCard);
            remaining -= m;
            if (m == 0) continue;
            card.ShuffleKeysOwed(random);
            for (int k = 0; k < m && k < card.keyCount && list.size < kBalls; ++k) {
                const int slot = card.keyOrder[k];
                if (!list.Push(card.keyNumber[slot])) continue;
                AddKeyLine(card, slot, list, coins);
            }
        }
        FillWithOthers(list, isKey, pool, static_cast<int>(poolSize), random);
        const int sum = noKeysNoBingo ? 0 : CountBingos(cards, count, cells, list);
        report.attempts = attempt;
        report.sum = sum;
        report.met = target == 0 ? sum == 0 : (sum == target || std::abs(sum - target) <= tolerance);
        if (report.met) break;
    }
    Planner::Shuffle(list.items, list.size, random);
    Planner::Shuffle(list.items, list.size, random);
    out.assign(list.items, list.items + list.size);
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
    std::vector<int> balls;
    GetBingoNumber2(bingoCount, cards, balls);
    return balls;
}

void VdioBingoNumberPlanner::GetBingoNumber2(int bingoCount, Cards cards, std::vector<int>& out) {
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
        CardPlan& plan = plans[count++];
        bool diamondHere = false;
#pragma GCC unroll 25
        for (int i = 0; i < 25; ++i) {
            const BingoGirdNode& cell = cells[static_cast<std::size_t>(i)];
            plan.numbers[i] = static_cast<std::uint8_t>(IsBoardNumber(cell.number) ? cell.number : 0);
            diamondHere |= cell.itemType == ItemType::Diamond;
        }
        if (diamondHere && diamond == -1) diamond = GetdiamonNumber(cards.subspan(c, 1));
        CardFromNumbers(plan, BingoShape::DrawKeyRowChoice(random));
    }
    PlanBalls(plans, count, bingoCount, m_LastPlan, random, out);
    m_LastPlan.diamondNumber = MoveDiamondNumber(out, diamond);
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
    std::vector<int> list;
    PlanBalls(plans, count, bingoCount, m_LastPlan, eng::Runtime::Current().random, list);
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
