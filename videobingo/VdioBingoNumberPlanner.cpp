#include "videobingo/VdioBingoNumberPlanner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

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

void RemoveAll(std::vector<int>& list, const NumberSet& gone) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](int n) { return gone.Has(n); }), list.end());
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
    std::vector<BingoShape> shapes;
    shapes.reserve(cards.size());
    std::vector<int> numbers(25);
    for (RaltoGird* card : cards) {
        if (!card) continue;
        const auto& cells = card->allNewGirdNodes();
        if (cells.size() != numbers.size()) continue;  // a card not dealt yet has nothing to plan for
        for (std::size_t i = 0; i < cells.size(); ++i) numbers[i] = cells[i].number;
        BingoShape& shape = shapes.emplace_back(5, 5);
        shape.InitShapeNumber(numbers);
        shape.CreateKeyAndNoKeyNumber();
    }
    return RealGetBingoNumber(shapes, bingoCount, cards);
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
    const int want = _bingoNnmbersCount;
    std::vector<int> out;
    out.reserve(static_cast<std::size_t>(std::max<int>(want, static_cast<int>(old.size()))));
    out = old;
    NumberSet have = NumberSet::Of(out);
    if (static_cast<int>(out.size()) < want) {
        CommonTools::RandomConfuseList(tempNoKeyNumber, 0);
        // A small pool is only dipped into, so that the rest of the list comes from all over the board.
        const int a = eng::Runtime::Current().random.Range(14, 17);
        const int poolSize = static_cast<int>(tempNoKeyNumber.size());
        for (int i = 0; i < poolSize; ++i) {
            if (i > a && poolSize < want) break;
            if (static_cast<int>(out.size()) >= want) break;
            const int n = tempNoKeyNumber[static_cast<std::size_t>(i)];
            if (!have.Has(n)) {
                have.Add(n);
                out.push_back(n);
            }
        }
    }
    if (static_cast<int>(out.size()) < want) {
        std::vector<int> all(75);
        for (int i = 0; i < 75; ++i) all[static_cast<std::size_t>(i)] = i + 1;
        CommonTools::RandomConfuseList(all, 0);
        RemoveAll(all, NumberSet::Of(tempKeyNumbers));
        CommonTools::RandomConfuseList(all, 0);
        for (int n : all) {
            if (static_cast<int>(out.size()) >= want) break;
            if (!have.Has(n)) {
                have.Add(n);
                out.push_back(n);
            }
        }
    }
    return out;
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
    const int target = bingoCount < 0 ? 0 : bingoCount;
    const int tolerance = static_cast<int>(std::floor(0.3 * target));
    const std::size_t cardCount = shapes.size();

    std::vector<std::vector<int>> keyLists(cardCount), nonKeyLists(cardCount);
    std::vector<NumberKeyMap> keyMaps(cardCount);
    for (std::size_t c = 0; c < cardCount; ++c) {
        keyLists[c] = *NumbersBallToNumberList(&shapes[c].keyNumber);
        nonKeyLists[c] = *NumbersBallToNumberList(&shapes[c].dontkeyNumber);
        keyMaps[c] = *KeyBallMapToNumberKeyMap(&shapes[c].keyToDontKeyMap);
    }
    const std::vector<int> keyPool = DoubleListToAngleList(keyLists);
    std::vector<int> nonKeyPool = DoubleListToAngleList(nonKeyLists);
    RemoveAll(nonKeyPool, NumberSet::Of(keyPool));

    std::vector<int> order(cardCount);
    for (std::size_t c = 0; c < cardCount; ++c) order[c] = static_cast<int>(c);

    std::vector<int> list, picked;
    picked.reserve(_bingoNnmbersCount);
    m_LastPlan = PlanReport{};
    m_LastPlan.target = target;
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        picked.clear();
        int remaining = target;
        for (int c : CommonTools::GetRandomConfuseList(order, 0)) {
            std::vector<int>& keys = keyLists[static_cast<std::size_t>(c)];
            CommonTools::RandomConfuseList(keys, 0);
            const int m = std::min(remaining, kMaxKeysPerCard);
            for (int k = 0; k < m && k < static_cast<int>(keys.size()) &&
                            static_cast<int>(picked.size()) < _bingoNnmbersCount;
                 ++k) {
                const int key = keys[static_cast<std::size_t>(k)];
                if (Contains(picked, key)) continue;
                picked.push_back(key);
                AddNoKeyNumberToTarget(keyMaps[static_cast<std::size_t>(c)], key, picked, _bingoNnmbersCount);
            }
            remaining -= m;
        }
        list = AddOtherNumber(picked, keyPool, nonKeyPool);
        const int sum = CountShapesBingo(shapes, list);
        m_LastPlan.attempts = attempt;
        m_LastPlan.sum = sum;
        m_LastPlan.met = target == 0 ? sum == 0 : (sum == target || std::abs(sum - target) <= tolerance);
        if (m_LastPlan.met) break;
    }
    CommonTools::RandomConfuseList(list, 0);
    CommonTools::RandomConfuseList(list, 0);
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
