#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "bingo/BingoPatterns.h"
#include "bingo/PlayerDataMannager.h"
#include "bingo/RaltoGird.h"
#include "profile/PlayerGlobalData.h"
#include "slotdata/PriteSlotPlayerDataMannager.h"
#include "tests/support/Harness.h"
#include "videobingo/VdioBingoNumberPlanner.h"

namespace {
using D = PlayerDataMannager;
using S = PriteSlotPlayerDataMannager;

// A table of cards and the planner that plans for them.
struct Planner {
    VdioBingoNumberPlanner plan;
    std::vector<std::shared_ptr<RaltoGird>> cards;
    std::vector<RaltoGird*> Cards() {
        std::vector<RaltoGird*> out;
        for (auto& c : cards) out.push_back(c.get());
        return out;
    }
    int GetBingoCount(int cardCount) { return plan.GetBingoCount(cardCount); }
    std::vector<int> GetBingoNumber2(int target) { return plan.GetBingoNumber2(target, Cards()); }
    std::vector<int> RealGetBingoNumber(std::vector<BingoShape>& shapes, int target) {
        return plan.RealGetBingoNumber(shapes, target);
    }
    const VdioBingoNumberPlanner::PlanReport& lastPlan() const { return plan.lastPlan(); }
    void Deal(int count) {
        cards.clear();
        for (int c = 0; c < count; ++c) Add(RaltoGird::DealNumbers());
    }
    void Add(const std::vector<int>& numbers) {
        auto g = std::make_shared<RaltoGird>();
        g->InitGridNumber(numbers);
        cards.push_back(g);
    }
    // Bingos the balls make on the cards, each with its free centre.
    int Bingos(const std::vector<int>& balls) {
        int sum = 0;
        for (auto& c : cards) {
            std::uint32_t mask = BingoPatterns::kCentreBit;
            const auto& cells = c->allNewGirdNodes();
            for (int i = 0; i < 25; ++i)
                if (std::find(balls.begin(), balls.end(), cells[i].number) != balls.end()) mask |= 1u << i;
            sum += BingoPatterns::CountLines(mask);
        }
        return sum;
    }
};

struct PlannerFixture : ::testing::Test {
    test::Harness h;
    Planner planner;
    void SetUp() override { PlayerGlobalData::gameNowrRoomId() = 1; }
};

bool DistinctBoardNumbers(const std::vector<int>& balls) {
    if (balls.size() != 29u) return false;
    if (std::set<int>(balls.begin(), balls.end()).size() != balls.size()) return false;
    return std::all_of(balls.begin(), balls.end(), [](int n) { return n >= 1 && n <= 75; });
}
}  // namespace

TEST_F(PlannerFixture, TargetIsOneBingoPerCardOnAPlayersFirstRound) {
    for (int spin : {0, 1}) {
        S::SetplayerNowSpinTime(spin);
        for (int cards = 1; cards <= 4; ++cards) EXPECT_EQ(planner.GetBingoCount(cards), cards);
    }
    EXPECT_EQ(planner.GetBingoCount(0), 0);
    EXPECT_EQ(planner.GetBingoCount(5), 0);
}

TEST_F(PlannerFixture, TargetComesFromTheBagAtTheCardCountsRateAndIsForcedAfterTheInterval) {
    struct Case {
        int cards;
        float rate;
        int interval;
    };
    for (const Case c : {Case{1, 0.35f, 3}, Case{2, 0.45f, 2}, Case{3, 0.6f, 1}, Case{4, 0.8f, 1}}) {
        SCOPED_TRACE(c.cards);
        // Within the interval: a target from the bag (1..4) at the card count's rate, else 0.
        const int rounds = 4000;
        int won = 0;
        for (int i = 0; i < rounds; ++i) {
            S::SetplayerNowSpinTime(100);
            D::SetplayerEarnZhuanshiLastSpin(100 - c.interval);
            int t = planner.GetBingoCount(c.cards);
            EXPECT_GE(t, 0);
            EXPECT_LE(t, 4);
            if (c.cards == 1) {
                EXPECT_LE(t, 2);
            }
            won += t > 0 ? 1 : 0;
        }
        EXPECT_NEAR(static_cast<double>(won) / rounds, c.rate, 0.03);
        // One round more without a win: never 0, and a missed draw gives exactly 1.
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            D::SetplayerEarnZhuanshiLastSpin(100 - c.interval - 1);
            int t = planner.GetBingoCount(c.cards);
            EXPECT_GE(t, 1);
            seen.insert(t);
        }
        EXPECT_TRUE(seen.count(1));
    }
}

TEST_F(PlannerFixture, PlansAreAlways29DistinctBoardNumbers) {
    for (int seed = 0; seed < 400; ++seed) {
        h.rt().random.Seed(static_cast<std::uint64_t>(seed));
        const int cards = 1 + seed % 4;
        planner.Deal(cards);
        const int target = (seed / 4) % 5;
        auto balls = planner.GetBingoNumber2(target);
        ASSERT_TRUE(DistinctBoardNumbers(balls)) << "seed " << seed;
        const auto& plan = planner.lastPlan();
        EXPECT_GE(plan.attempts, 1);
        EXPECT_LE(plan.attempts, VdioBingoNumberPlanner::kMaxAttempts);
        // The report is what the cards make of the list (no diamond here to move a number).
        EXPECT_EQ(plan.sum, planner.Bingos(balls));
        const int tolerance = target * 3 / 10;
        EXPECT_EQ(plan.met, target == 0 ? plan.sum == 0 : std::abs(plan.sum - target) <= tolerance);
        if (!plan.met) {
            EXPECT_EQ(plan.attempts, VdioBingoNumberPlanner::kMaxAttempts);
        }
        // Targets up to 3 are met exactly or not at all.
        if (plan.met && target >= 1 && target <= 3) {
            EXPECT_EQ(plan.sum, target);
        }
    }
}

TEST_F(PlannerFixture, TargetZeroPutsNoKeyOfAnyCardIntoTheList) {
    for (int seed = 0; seed < 300; ++seed) {
        h.rt().random.Seed(static_cast<std::uint64_t>(1000 + seed));
        planner.Deal(1 + seed % 4);
        std::vector<BingoShape> shapes;
        std::set<int> keys;
        for (auto& c : planner.cards) {
            std::vector<int> numbers;
            for (auto& cell : c->allNewGirdNodes()) numbers.push_back(cell.number);
            BingoShape& s = shapes.emplace_back(5, 5);
            s.InitShapeNumber(numbers);
            s.CreateKeyAndNoKeyNumber();
            for (auto* k : s.keyNumber) keys.insert(k->number);
        }
        auto balls = planner.RealGetBingoNumber(shapes, 0);
        ASSERT_TRUE(DistinctBoardNumbers(balls));
        for (int b : balls) EXPECT_FALSE(keys.count(b)) << "key " << b << " called, seed " << seed;
        EXPECT_EQ(planner.lastPlan().attempts, 1);
        EXPECT_EQ(planner.Bingos(balls), 0);
    }
}

// A card without keys can make bingos from the fill alone: aiming for none, its list is still counted.
TEST_F(PlannerFixture, AShapeWithoutKeysIsCountedEvenWhenAimingForNoBingo) {
    int withBingos = 0;
    for (int seed = 0; seed < 100; ++seed) {
        h.rt().random.Seed(static_cast<std::uint64_t>(3000 + seed));
        planner.Deal(1);
        std::vector<int> numbers;
        for (auto& cell : planner.cards[0]->allNewGirdNodes()) numbers.push_back(cell.number);
        std::vector<BingoShape> shapes;
        BingoShape& s = shapes.emplace_back(5, 5);
        s.InitShapeNumber(numbers);
        for (auto& n : s.shape) s.dontkeyNumber.push_back(&n);
        auto balls = planner.RealGetBingoNumber(shapes, 0);
        ASSERT_TRUE(DistinctBoardNumbers(balls));
        EXPECT_EQ(planner.lastPlan().sum, planner.Bingos(balls));
        withBingos += planner.lastPlan().sum > 0 ? 1 : 0;
    }
    EXPECT_GT(withBingos, 0);
}

TEST_F(PlannerFixture, TargetFourOnTwoCardsGivesThreeKeysToOneCardAndOneToTheOther) {
    // Two cards without a number in common, so each card's keys in the list are its own doing.
    std::vector<int> a(25), b(25);
    for (int i = 0; i < 25; ++i) {
        a[i] = (i / 5) * 15 + 1 + i % 5;
        b[i] = (i / 5) * 15 + 6 + i % 5;
    }
    for (int seed = 0; seed < 200; ++seed) {
        h.rt().random.Seed(static_cast<std::uint64_t>(5000 + seed));
        std::vector<BingoShape> shapes;
        std::vector<std::set<int>> keys(2);
        int c = 0;
        for (auto* numbers : {&a, &b}) {
            BingoShape& s = shapes.emplace_back(5, 5);
            s.InitShapeNumber(*numbers);
            s.CreateKeyAndNoKeyNumber();
            for (auto* k : s.keyNumber) keys[c].insert(k->number);
            ++c;
        }
        auto balls = planner.RealGetBingoNumber(shapes, 4);
        int inA = 0, inB = 0;
        for (int n : balls) {
            inA += keys[0].count(n) ? 1 : 0;
            inB += keys[1].count(n) ? 1 : 0;
        }
        // The first card in the shuffled order has three of its keys called, the other one (a key's line can
        // bring in a further key of the same card, never one of the other card's).
        EXPECT_GE(std::max(inA, inB), 3) << inA << "/" << inB;
        EXPECT_GE(std::min(inA, inB), 1) << inA << "/" << inB;
        EXPECT_GE(planner.lastPlan().sum, 3);
    }
}

TEST_F(PlannerFixture, DiamondNumberIsAmongTheFirstFifteenWhileThePlayerHoldsNone) {
    int moved = 0;
    std::set<long> places;
    for (int seed = 0; seed < 200; ++seed) {
        h.rt().random.Seed(static_cast<std::uint64_t>(9000 + seed));
        planner.Deal(2);
        int cell = seed % 24;
        if (cell >= 12) ++cell;  // not the free centre
        BingoGirdNode* diamond = planner.cards[1]->GetNode(cell / 5, cell % 5);
        diamond->SetNodeItemType(ItemType::Diamond, false);
        D::SetplayerGameDiamonCount(0);
        auto balls = planner.GetBingoNumber2(seed % 3);
        ASSERT_TRUE(DistinctBoardNumbers(balls));
        auto at = std::find(balls.begin(), balls.end(), diamond->number);
        ASSERT_NE(at, balls.end());
        EXPECT_LT(at - balls.begin(), 15);
        EXPECT_EQ(planner.lastPlan().diamondNumber, diamond->number);
        // Holding a diamond already, the list is left as planned.
        D::SetplayerGameDiamonCount(1);
        planner.GetBingoNumber2(seed % 3);
        EXPECT_EQ(planner.lastPlan().diamondNumber, -1);
        moved += at - balls.begin() < 15 ? 1 : 0;
        places.insert(at - balls.begin());
    }
    EXPECT_EQ(moved, 200);
    // Any of the fifteen places: the first and the last both come up in 200 rounds.
    EXPECT_EQ(*places.begin(), 0);
    EXPECT_EQ(*places.rbegin(), 14);
}

// With a diamond on more than one card, the first card's is the one moved up.
TEST_F(PlannerFixture, TheFirstCardsDiamondIsTheOneMovedUp) {
    for (int seed = 0; seed < 20; ++seed) {
        h.rt().random.Seed(static_cast<std::uint64_t>(500 + seed));
        planner.Deal(3);
        planner.cards[1]->GetNode(0, 1)->SetNodeItemType(ItemType::Diamond, false);
        planner.cards[2]->GetNode(1, 0)->SetNodeItemType(ItemType::Diamond, false);
        D::SetplayerGameDiamonCount(0);
        planner.GetBingoNumber2(seed % 3);
        EXPECT_EQ(planner.lastPlan().diamondNumber, planner.cards[1]->GetNode(0, 1)->number);
    }
}

TEST(VdioBingoNumberPlanner, HelpersKeepNumbersAndDropRepeats) {
    test::Harness h;
    EXPECT_FALSE(VdioBingoNumberPlanner::NumbersBallToNumberList(nullptr).has_value());
    EXPECT_FALSE(VdioBingoNumberPlanner::KeyBallMapToNumberKeyMap(nullptr).has_value());
    auto flat = VdioBingoNumberPlanner::DoubleListToAngleList({{3, 1, 3}, {1, 7}, {}, {200, 200, -1}});
    EXPECT_EQ(flat, (std::vector<int>{3, 1, 7, 200, -1}));
    // The fill never brings in a key number.
    std::vector<int> keys{1, 2, 3, 4, 5, 6}, pool{10, 11, 12};
    for (int i = 0; i < 50; ++i) {
        auto out = VdioBingoNumberPlanner::AddOtherNumber({20, 21}, keys, pool);
        ASSERT_TRUE(DistinctBoardNumbers(out));
        EXPECT_EQ(out[0], 20);
        for (int k : keys) EXPECT_EQ(std::count(out.begin(), out.end(), k), 0);
        for (int p : {10, 11, 12}) EXPECT_EQ(std::count(out.begin(), out.end(), p), 1);
    }
    // A key adds one of its two lines, either one, without repeats and up to the limit (2 is held).
    VdioBingoNumberPlanner::NumberKeyMap lines;
    lines[7][0] = {1, 2, 3, 4};
    lines[7][1] = {5, 6, 2, 8};
    std::set<std::vector<int>> added;
    for (int i = 0; i < 100; ++i) {
        std::vector<int> list{2, 9};
        VdioBingoNumberPlanner::AddNoKeyNumberToTarget(lines, 7, list, 4);
        added.insert(list);
    }
    EXPECT_EQ(added, (std::set<std::vector<int>>{{2, 9, 1, 3}, {2, 9, 5, 6}}));
}

// The round plans straight from its cards; the same plan comes from the cards' shapes built the long way
// (BingoShape with its keys, then RealGetBingoNumber), draw for draw.
TEST(VdioBingoNumberPlanner, PlansFromCardsEqualPlansFromTheirShapes) {
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        test::Harness::Options o;
        o.seed = seed;
        test::Harness h(o);
        PlayerGlobalData::gameNowrRoomId() = 1;
        Planner table;
        table.Deal(1 + static_cast<int>(seed % 4));
        const int target = static_cast<int>(seed % 6);
        const std::uint64_t start = seed * 7919;
        h.rt().random.Seed(start);
        const auto fromCards = table.GetBingoNumber2(target);
        const auto cardsReport = table.lastPlan();
        h.rt().random.Seed(start);
        std::vector<BingoShape> shapes;
        for (auto& card : table.cards) {
            std::vector<int> numbers;
            for (const auto& cell : card->allNewGirdNodes()) numbers.push_back(cell.number);
            BingoShape& shape = shapes.emplace_back(5, 5);
            shape.InitShapeNumber(numbers);
            shape.CreateKeyAndNoKeyNumber();
        }
        const auto fromShapes = table.plan.RealGetBingoNumber(shapes, target, table.Cards());
        ASSERT_EQ(fromCards, fromShapes) << "seed " << seed;
        EXPECT_EQ(cardsReport.attempts, table.lastPlan().attempts);
        EXPECT_EQ(cardsReport.sum, table.lastPlan().sum);
    }
}

namespace {
bool Has(const std::vector<int>& list, int n) { return std::find(list.begin(), list.end(), n) != list.end(); }

// The planner's shuffle on a vector.
template <class T>
void Shuffle(std::vector<T>& list) {
    VdioBingoNumberPlanner::Shuffle(list.data(), static_cast<int>(list.size()), eng::Runtime::Current().random);
}

// The plan written the plain way, list by list, with the planner's list shuffle: the cards' shapes with their
// keys, the key and non-key pools, and up to ten attempts of keys with one of their lines, the fill and the
// count; then two shuffles and the diamond rule. Its draws are the planner's: a draw whose outcome nobody
// looks at is left out (a card's key list is shuffled when it is next read, as often as it is owed; the card
// order only with keys to place; the fill's depth only for a small pool), and a key's line is a coin, which
// is what shuffling two lines and taking the first comes to.
std::vector<int> PlainPlan(VdioBingoNumberPlanner& planner, std::vector<RaltoGird*> cards, int target) {
    using P = VdioBingoNumberPlanner;
    eng::Random& random = eng::Runtime::Current().random;
    std::vector<BingoShape> shapes;
    std::vector<std::vector<int>> keys, nonKeys;
    std::vector<P::NumberKeyMap> lines;
    // A cell without a board number (1..75) is never called: it is no key, in no pool and on no line.
    auto onTheBoard = [](int n) { return n >= 1 && n <= 75; };
    auto called = [&](std::vector<int> numbers) {
        std::erase_if(numbers, [&](int n) { return !onTheBoard(n); });
        return numbers;
    };
    for (RaltoGird* card : cards) {
        std::vector<int> numbers;
        for (const auto& cell : card->allNewGirdNodes()) numbers.push_back(cell.number);
        BingoShape& shape = shapes.emplace_back(5, 5);
        shape.InitShapeNumber(numbers);
        shape.CreateKeyAndNoKeyNumber();
        keys.push_back(called(*P::NumbersBallToNumberList(&shape.keyNumber)));
        nonKeys.push_back(called(*P::NumbersBallToNumberList(&shape.dontkeyNumber)));
        lines.push_back(*P::KeyBallMapToNumberKeyMap(&shape.keyToDontKeyMap));
    }
    const std::vector<int> keyPool = P::DoubleListToAngleList(keys);
    std::vector<int> nonKeyPool;
    for (int n : P::DoubleListToAngleList(nonKeys))
        if (!Has(keyPool, n)) nonKeyPool.push_back(n);

    std::vector<int> keyShufflesOwed(cards.size(), 0);
    std::uint64_t coins = 0;
    int coinsLeft = 0;
    auto toss = [&] {
        if (coinsLeft == 0) {
            coins = random.Next();
            coinsLeft = 64;
        }
        --coinsLeft;
        const int coin = static_cast<int>(coins & 1u);
        coins >>= 1;
        return coin;
    };
    std::vector<int> list;
    for (int attempt = 1; attempt <= P::kMaxAttempts; ++attempt) {
        list.clear();
        int remaining = target;
        std::vector<int> order;
        for (int c = 0; c < static_cast<int>(cards.size()); ++c) order.push_back(c);
        if (target > 0) Shuffle(order);
        for (int c : order) {
            ++keyShufflesOwed[c];
            const int m = std::min(remaining, P::kMaxKeysPerCard);
            remaining -= m;
            if (m == 0) continue;
            for (; keyShufflesOwed[c] > 0; --keyShufflesOwed[c]) Shuffle(keys[c]);
            for (int k = 0; k < m && k < static_cast<int>(keys[c].size()) && list.size() < 29u; ++k) {
                if (Has(list, keys[c][k])) continue;
                list.push_back(keys[c][k]);
                const auto& line = (*lines[c].find(keys[c][k]))[static_cast<std::size_t>(toss())];
                for (int n : line)
                    if (onTheBoard(n) && list.size() < 29u && !Has(list, n)) list.push_back(n);
            }
        }
        if (list.size() < 29u) {
            Shuffle(nonKeyPool);
            const int a = nonKeyPool.size() < 29u ? random.Range(14, 17) : 0;
            for (int i = 0; i < static_cast<int>(nonKeyPool.size()); ++i) {
                if ((i > a && nonKeyPool.size() < 29u) || list.size() >= 29u) break;
                if (!Has(list, nonKeyPool[i])) list.push_back(nonKeyPool[i]);
            }
        }
        if (list.size() < 29u) {
            std::vector<int> all;
            for (int n = 1; n <= 75; ++n) all.push_back(n);
            Shuffle(all);
            std::vector<int> others;
            for (int n : all)
                if (!Has(keyPool, n)) others.push_back(n);
            Shuffle(others);
            for (int n : others)
                if (list.size() < 29u && !Has(list, n)) list.push_back(n);
        }
        int sum = 0;
        for (BingoShape& shape : shapes) {
            shape.SetShapeState(list);
            shape.SetShapeState(2, 2, true);
            sum += static_cast<int>(shape.GetShapeBingo().size());
            shape.ClearnState(false);
        }
        const int tolerance = static_cast<int>(0.3 * target);
        if (target == 0 ? sum == 0 : std::abs(sum - target) <= tolerance) break;
    }
    Shuffle(list);
    Shuffle(list);
    planner.CreateDiamonNumber(list, cards);
    return list;
}
}  // namespace

// The planner works on small arrays and bit tricks; it plans exactly what the plain list-by-list reading
// of its rules plans, draw for draw, whatever the cards, the target and the diamond.
TEST(VdioBingoNumberPlanner, PlansExactlyWhatThePlainListPlanPlans) {
    int diamonds = 0;
    for (std::uint64_t seed = 1; seed <= 600; ++seed) {
        test::Harness::Options o;
        o.seed = seed;
        test::Harness h(o);
        PlayerGlobalData::gameNowrRoomId() = 1;
        Planner table;
        table.Deal(1 + static_cast<int>(seed % 4));
        if (seed % 3 == 0) {
            const int cell = static_cast<int>(seed / 3 % 25);
            table.cards[seed / 12 % table.cards.size()]->GetNode(cell / 5, cell % 5)->SetNodeItemType(ItemType::Diamond, false);
            ++diamonds;
        }
        // Now and then a card whose corner cell, always a key, holds no board number: that key is never
        // called and takes no key place.
        if (seed % 5 == 1) table.cards.back()->GetNode(0, 4)->SetNumber(0);
        D::SetplayerGameDiamonCount(seed % 2 ? 0 : 1);
        // Targets up to 12 (three keys on each of four cards) fill the list with keys and their lines alone.
        const int target = static_cast<int>(seed / 4 % 13);
        const std::uint64_t start = seed * 104729;
        h.rt().random.Seed(start);
        const auto planned = table.GetBingoNumber2(target);
        const std::uint64_t after = h.rt().random.Next();
        h.rt().random.Seed(start);
        const auto plain = PlainPlan(table.plan, table.Cards(), target);
        ASSERT_EQ(planned, plain) << "seed " << seed << ", " << table.cards.size() << " cards, target " << target;
        EXPECT_EQ(after, h.rt().random.Next()) << "seed " << seed;  // the same draws, no more, no fewer
    }
    EXPECT_GT(diamonds, 100);
}

// The planner takes two places from each draw of the generator; its shuffle still orders a list exactly as
// likely as the game's list shuffle does (every place in turn swapped with any place), which is not uniform.
TEST(VdioBingoNumberPlanner, ShuffleOrdersListsAsLikelyAsTheGamesListShuffle) {
    test::Harness h;
    for (const int n : {3, 4, 5}) {
        SCOPED_TRACE(n);
        // The game's shuffle, exactly: every sequence of n swap places is equally likely.
        std::map<std::vector<int>, double> exact;
        int paths = 1;
        for (int i = 0; i < n; ++i) paths *= n;
        for (int path = 0; path < paths; ++path) {
            std::vector<int> list(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) list[static_cast<std::size_t>(i)] = i;
            for (int i = 0, rest = path; i < n; ++i, rest /= n) std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(rest % n)]);
            exact[list] += 1.0 / paths;
        }
        const int shuffles = 300000;
        std::map<std::vector<int>, int> seen;
        for (int s = 0; s < shuffles; ++s) {
            std::vector<int> list(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) list[static_cast<std::size_t>(i)] = i;
            Shuffle(list);
            ++seen[list];
        }
        ASSERT_EQ(seen.size(), exact.size());
        for (const auto& [order, p] : exact) {
            const double sigma = std::sqrt(p * (1 - p) / shuffles);
            EXPECT_NEAR(static_cast<double>(seen[order]) / shuffles, p, 5 * sigma);
        }
    }
}
