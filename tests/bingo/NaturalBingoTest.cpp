#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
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
            std::vector<int> plainCardFirst(static_cast<std::size_t>(cards), 0), cardFirst(plainCardFirst);
            for (int c = 0; c < cards; ++c)
                for (int call = 75; call >= 1; --call)
                    if (BingoPatterns::CountLines(natural.MaskAfter(c, call)) > 0)
                        cardFirst[static_cast<std::size_t>(c)] = call;
            for (int call = 1; call <= 75; ++call) {
                const int ball = order[static_cast<std::size_t>(call)];
                for (auto& g : grids)
                    for (auto& cell : g->allNewGirdNodes())
                        if (cell.number == ball) g->SetGridSelecd(cell.hori, cell.vert);
                bool pattern = false;
                for (int c = 0; c < cards; ++c) {
                    const std::uint32_t mask =
                        BingoPatterns::DaubMask(grids[static_cast<std::size_t>(c)]->allNewGirdNodes());
                    const bool line = BingoPatterns::CountLines(mask) > 0;
                    pattern |= line;
                    if (line && plainCardFirst[static_cast<std::size_t>(c)] == 0)
                        plainCardFirst[static_cast<std::size_t>(c)] = call;
                    if (call == 29) {
                        EXPECT_EQ(mask, after29[static_cast<std::size_t>(c)]) << "card " << c;
                    }
                }
                if (pattern && plainFirst == 0) plainFirst = call;
            }
            ASSERT_EQ(first, plainFirst) << cards << " cards, game " << game;
            ASSERT_EQ(cardFirst, plainCardFirst) << cards << " cards, game " << game;
        }
    }
}

// Games played in a row (the lone card's loop on locals) are the games played one at a time, and leave the
// table where one-at-a-time play leaves it: the next games, the masks and the call order agree.
TEST(NaturalBingo, GamesInARowAreTheGamesOneAtATime) {
    for (int cards : {1, 2, 4}) {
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

// The cards of a game share one call order: a number on several cards has one place, the numbers of a game
// never share a place, and each place is as likely as any other for the numbers on the cards.
TEST(NaturalBingo, CardsShareOneUniformCallOrder) {
    for (int cards : {2, 4}) {
        NaturalBingo natural(cards, 7 + static_cast<std::uint64_t>(cards));
        std::array<long long, NaturalBingo::kBalls + 1> byPlace{};
        long long placed = 0, shared = 0;
        const int games = 20000;
        for (int game = 0; game < games; ++game) {
            natural.NewGame();
            std::array<int, NaturalBingo::kBalls + 1> seen{};
            for (int c = 0; c < cards; ++c)
                for (int cell = 0; cell < 25; ++cell) {
                    if (cell == 12) continue;
                    const int n = natural.Number(c, cell), call = natural.CallOf(n);
                    // The cell is daubed exactly from its number's call on.
                    ASSERT_TRUE(natural.MaskAfter(c, call) >> cell & 1) << "card " << c << " cell " << cell;
                    ASSERT_FALSE(natural.MaskAfter(c, call - 1) >> cell & 1)
                        << "card " << c << " cell " << cell;
                    if (seen[static_cast<std::size_t>(n)]++ == 0) {
                        ++byPlace[static_cast<std::size_t>(call)];
                        ++placed;
                    } else {
                        ++shared;
                    }
                }
        }
        EXPECT_GT(shared, games) << cards << " cards";  // the cards do share numbers
        // The numbers on no card take the places left (on a table of their own: asking for them moves the
        // shuffle on, which would hide a fault in the places of the cards' numbers above).
        NaturalBingo whole(cards, 3);
        for (int game = 0; game < 500; ++game) {
            whole.NewGame();
            std::array<bool, NaturalBingo::kBalls + 1> taken{};
            for (int n = 1; n <= 75; ++n) {
                const int call = whole.CallOf(n);
                ASSERT_TRUE(call >= 1 && call <= 75 && !taken[static_cast<std::size_t>(call)])
                    << "number " << n;
                taken[static_cast<std::size_t>(call)] = true;
            }
        }
        // Chi-square over the 75 places (74 degrees of freedom: mean 74, deviation about 12).
        const double expected = static_cast<double>(placed) / 75;
        double chi = 0;
        for (int call = 1; call <= 75; ++call) {
            const double d = static_cast<double>(byPlace[static_cast<std::size_t>(call)]) - expected;
            chi += d * d / expected;
        }
        EXPECT_LT(chi, 74 + 6 * 12.2) << cards << " cards";
    }
}

// The places are never put back in order between games, so each game's shuffle must leave nothing of the last
// game's order: two games' orders of all 75 numbers then agree on as many numbers as a random permutation has
// fixed points, one a game on average (variance one too).
TEST(NaturalBingo, AGameCarriesNothingOverFromTheGameBefore) {
    for (int cards : {1, 2, 4}) {
        NaturalBingo natural(cards, 11 + static_cast<std::uint64_t>(cards));
        const int games = 3000;
        std::array<int, NaturalBingo::kBalls + 1> before{};
        long long same = 0;
        for (int game = 0; game <= games; ++game) {
            natural.NewGame();
            for (int n = 1; n <= 75; ++n) {
                const int call = natural.CallOf(n);
                if (game > 0 && call == before[static_cast<std::size_t>(n)]) ++same;
                before[static_cast<std::size_t>(n)] = call;
            }
        }
        EXPECT_NEAR(static_cast<double>(same), games, 6 * std::sqrt(games)) << cards << " cards";
    }
}

// Several cards' places are a plain partial Fisher-Yates shuffle of the 75 places, one step per number on the
// cards in the order of the numbers, each step's bound taken with eng::Random::Takes fresh for the game.
TEST(NaturalBingo, SeveralCardsPlacesAreThePlainShuffleOfTheirNumbers) {
    for (int cards : {2, 4}) {
        for (std::uint64_t seed = 1; seed <= 50; ++seed) {
            NaturalBingo natural(cards, seed);  // its first game is dealt and drawn already
            eng::Random random(seed);
            std::uint8_t numbers[4][25];
            for (int c = 0; c < cards; ++c)
                BingoDeal::DealCard(random, numbers[c]);  // the table's first deal
            std::array<int, 75> places{};
            for (int i = 0; i < 75; ++i) places[static_cast<std::size_t>(i)] = i + 1;
            for (int game = 0; game < 3; ++game) {
                if (game > 0) natural.NewGame();
                std::array<bool, 76> onCard{};
                for (int c = 0; c < cards; ++c) {
                    BingoDeal::DealCard(random, numbers[c]);
                    for (int cell = 0; cell < 25; ++cell) {
                        ASSERT_EQ(natural.Number(c, cell), numbers[c][cell]);
                        if (cell != 12) onCard[numbers[c][cell]] = true;
                    }
                }
                eng::Random::Takes takes;
                std::array<int, 76> expected{};
                int handed = 0;
                for (int n = 1; n <= 75; ++n) {
                    if (!onCard[static_cast<std::size_t>(n)]) continue;
                    const int j = handed + static_cast<int>(
                                               takes.Below(random, static_cast<std::uint32_t>(75 - handed)));
                    std::swap(places[static_cast<std::size_t>(handed)], places[static_cast<std::size_t>(j)]);
                    expected[static_cast<std::size_t>(n)] = places[static_cast<std::size_t>(handed++)];
                }
                for (int n = 1; n <= 75; ++n) {
                    if (!onCard[static_cast<std::size_t>(n)]) continue;
                    ASSERT_EQ(natural.CallOf(n), expected[static_cast<std::size_t>(n)])
                        << cards << " cards, seed " << seed << ", game " << game << ", number " << n;
                }
            }
        }
    }
}
