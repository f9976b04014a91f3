#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "bingo/BingoDeal.h"
#include "bingo/BingoPatterns.h"
#include "bingo/NaturalBingo.h"
#include "bingo/PlayerDataMannager.h"
#include "bingo/RaltoGird.h"
#include "engine/Runtime.h"

namespace {
eng::Runtime::Options Headless(std::uint64_t seed) {
    eng::Runtime::Options o;
    o.seed = seed;
    o.loadResources = false;
    o.prefsPath = "";
    o.headless = true;
    return o;
}
}  // namespace

// The plain deal: five numbers per column from the number source with a fresh pool.
TEST(BingoDeal, DealsTheSameCardsAsTheNumberSourceDrawForDraw) {
    for (std::uint64_t seed = 1; seed <= 500; ++seed) {
        eng::Runtime rt(Headless(seed));
        eng::Runtime::Scope scope(rt);
        eng::Random fast(seed);
        for (int card = 0; card < 4; ++card) {
            std::vector<int> plain;
            for (int h = 0; h < 5; ++h)
                for (int n : PlayerDataMannager::CreateNumbersForRange(15 * h + 1, 15 * h + 16, 5, true))
                    plain.push_back(n);
            const std::vector<int> pool = PlayerDataMannager::canUseNumbers();
            // The grid deals with the small array and leaves the source as the plain deal does.
            eng::Random saved = rt.random;
            rt.random = eng::Random(seed);
            for (int skip = 0; skip < card; ++skip) RaltoGird::DealNumbers();
            EXPECT_EQ(RaltoGird::DealNumbers(), plain);
            EXPECT_EQ(PlayerDataMannager::canUseNumbers(), pool);
            rt.random = saved;
            std::uint8_t numbers[25];
            BingoDeal::DealCard(fast, numbers);
            ASSERT_EQ(plain, std::vector<int>(numbers, numbers + 25)) << "seed " << seed << " card " << card;
        }
    }
}

// Natural games, played the plain way: the same cards on real grids, the balls called one by one in the
// same order and daubed, lines counted after every ball.
TEST(NaturalBingo, AgreesWithCallingBallsOntoRealCards) {
    for (int cards = 1; cards <= 4; ++cards) {
        NaturalBingo natural(cards, 100 + static_cast<std::uint64_t>(cards));
        for (int game = 0; game < 300; ++game) {
            natural.NewGame();
            const int first = natural.FirstPattern();
            std::vector<std::uint32_t> after29;
            for (int c = 0; c < cards; ++c) after29.push_back(natural.MaskAfter(c, 29));
            // The call order: every number by its place (numbers on no card fill the places left).
            std::vector<int> order(76, 0);
            for (int n = 1; n <= 75; ++n) order[static_cast<std::size_t>(natural.CallOf(n))] = n;

            eng::Runtime rt(Headless(1));
            eng::Runtime::Scope scope(rt);
            std::vector<std::unique_ptr<RaltoGird>> grids;
            for (int c = 0; c < cards; ++c) {
                auto g = std::make_unique<RaltoGird>();
                std::vector<int> numbers;
                for (int i = 0; i < 25; ++i) numbers.push_back(natural.Number(c, i));
                g->InitGridNumber(numbers);
                g->GetNode(2, 2)->SetNodeSelectd(true, false, false);
                grids.push_back(std::move(g));
            }
            int plainFirst = 0;
            for (int call = 1; call <= 75; ++call) {
                const int ball = order[static_cast<std::size_t>(call)];
                for (auto& g : grids)
                    for (auto& cell : g->allNewGirdNodes())
                        if (cell.number == ball) g->SetGridSelecd(cell.hori, cell.vert);
                bool pattern = false;
                for (int c = 0; c < cards; ++c) {
                    const std::uint32_t mask = BingoPatterns::DaubMask(grids[static_cast<std::size_t>(c)]->allNewGirdNodes());
                    pattern |= BingoPatterns::CountLines(mask) > 0;
                    if (call == 29) {
                        EXPECT_EQ(mask, after29[static_cast<std::size_t>(c)]) << "card " << c;
                    }
                }
                if (pattern && plainFirst == 0) plainFirst = call;
            }
            ASSERT_EQ(first, plainFirst) << cards << " cards, game " << game;
        }
    }
}

// Games played in a row (the lone card's loop on locals) are the games played one at a time, and leave the
// table where one-at-a-time play leaves it: the next games, the masks and the call order agree.
TEST(NaturalBingo, GamesInARowAreTheGamesOneAtATime) {
    for (int cards : {1, 2}) {
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            NaturalBingo inRow(cards, seed), oneByOne(cards, seed);
            std::array<long long, NaturalBingo::kBalls + 1> rowAt{}, oneAt{};
            inRow.PlayFirstPatterns(500, rowAt);
            for (int g = 0; g < 500; ++g) ++oneAt[static_cast<std::size_t>(oneByOne.PlayFirstPattern())];
            ASSERT_EQ(rowAt, oneAt) << cards << " cards, seed " << seed;
            EXPECT_EQ(inRow.FirstPattern(), oneByOne.FirstPattern());
            for (int c = 0; c < cards; ++c) EXPECT_EQ(inRow.MaskAfter(c, 29), oneByOne.MaskAfter(c, 29));
            for (int n = 1; n <= 75; ++n) ASSERT_EQ(inRow.CallOf(n), oneByOne.CallOf(n)) << "number " << n;
            EXPECT_EQ(inRow.PlayFirstPattern(), oneByOne.PlayFirstPattern());
        }
    }
}
