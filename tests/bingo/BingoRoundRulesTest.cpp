#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <vector>

#include "bingo/BingoPatterns.h"
#include "bingo/BingoRoundRules.h"
#include "bingo/PlayerDataMannager.h"
#include "bingo/RaltoGird.h"
#include "engine/Random.h"
#include "profile/PlayerGlobalData.h"
#include "slotdata/PriteSlotPlayerDataMannager.h"
#include "tests/support/Harness.h"

using R = BingoRoundRules;
using D = PlayerDataMannager;
using G = PlayerGlobalData;

namespace {
struct RoundRules : ::testing::Test {
    test::Harness h;
    void SetUp() override {
        G::gameNowrRoomId() = 1;
        R::ResetRoundData();
    }
    std::shared_ptr<RaltoGird> Card() {
        auto card = std::make_shared<RaltoGird>();
        card->InitGridNumber(RaltoGird::DealNumbers());
        return card;
    }
};
}  // namespace

TEST_F(RoundRules, StartingBetIsTheLevelNearestATenthOfTheDiamonds) {
    const std::vector<int> levels{10, 50, 100, 500};
    struct Case {
        double diamonds;
        int remembered;
        int bet;
    };
    for (const Case c : {Case{2500, -1, 100},   // c = 250: 100 is nearest
                         Case{300, -1, 50},     // c = 30: 10 and 50 tie, 10 wins, raised to the second level
                         Case{3000, -1, 100},   // c = 300: 100 and 500 tie, the first of them wins
                         Case{3009.9, -1, 100}, // the whole diamonds, a tenth rounded down: c = 300 again
                         Case{104990, -1, 500}, // c = 10499: 500 is 9999 away, near enough
                         Case{105000, -1, 50},  // c = 10500: 500 is 10000 away, too far for any level
                         Case{2500, 1, 100},    // a remembered index below 2 is not used
                         Case{0, 3, 500},       // a remembered index of 2 or more is
                         Case{1e300, -1, 50},   // every level farther than 9999: the second level
                         Case{-50, -1, 50}}) {
        SCOPED_TRACE(c.diamonds);
        EXPECT_EQ(R::GetPerCardBit(levels, c.diamonds, c.remembered), c.bet);
    }
    EXPECT_EQ(R::GetPerCardBit({10}, 1000, -1), 0);  // a room needs two levels
}

TEST_F(RoundRules, BetStepsStopAtEitherEnd) {
    const std::vector<int> levels{1, 2, 3};
    int index = 0;
    EXPECT_EQ(R::StepBetLevel(levels, 2, true, &index), 3);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(R::StepBetLevel(levels, 3, true, &index), 3);
    EXPECT_EQ(R::StepBetLevel(levels, 1, false, &index), 1);
    EXPECT_EQ(index, 0);
}

TEST_F(RoundRules, LastCardCountOfOneComesBackAsTwo) {
    for (auto [stored, shown] : {std::pair{1, 2}, {0, 2}, {3, 3}, {4, 4}}) {
        D::SetplayerLastCardCount(stored);
        EXPECT_EQ(R::LastCardCount(), shown) << stored;
    }
    D::SetplayerLastCardCount(1);
    R::LastCardCount();
    EXPECT_EQ(D::playerLastCardCount(), 2);
}

TEST_F(RoundRules, StakeEqualToTheDiamondsIsEnoughAndCountsTheRound) {
    G::SetPlayerDiamonCount(6);
    PriteSlotPlayerDataMannager::SetplayerNowSpinTime(4);
    R::SetRoundBet(3, 2);
    EXPECT_EQ(D::TatalBetNumber(), 6);
    ASSERT_TRUE(R::PayStake());
    EXPECT_EQ(G::PlayerDiamonCount(), 0);
    EXPECT_EQ(PriteSlotPlayerDataMannager::playerNowSpinTime(), 5);
    // Short: nothing is taken and no round is counted.
    EXPECT_FALSE(R::PayStake());
    EXPECT_EQ(G::PlayerDiamonCount(), 0);
    EXPECT_EQ(PriteSlotPlayerDataMannager::playerNowSpinTime(), 5);
}

TEST_F(RoundRules, MapPiecesFollowTheBetLevelUntilTheMapIsComplete) {
    for (auto [bet, pieces] : {std::pair{1, 0}, {2, 1}, {3, 2}}) {
        R::SetRoundBet(2, bet);
        EXPECT_EQ(R::MapPiecesPerRound(), pieces) << bet;
    }
    D::SetplayerCollectFinishSpriteByRoomID(true);
    EXPECT_EQ(R::MapPiecesPerRound(), 0);
}

// The pool pays at five diamonds, so the fifth must be placeable: it comes at the fourth's odds.
TEST_F(RoundRules, BonusPoolCanReachItsFifthDiamond) {
    const int chance[] = {100, 30, 10, 2, 2, 0, 0};
    for (int held = 0; held < 7; ++held) EXPECT_EQ(R::BonusPoolDiamondChance(held), chance[held]) << held;
    EXPECT_EQ(R::BonusPoolDiamondChance(-1), 0);

    D::SetplayerGameDiamonCount(4);
    eng::Random random(3);
    int placed = 0;
    for (int i = 0; i < 20000; ++i) placed += R::RollBonusPoolDiamond(random) ? 1 : 0;
    EXPECT_NEAR(placed / 20000.0, 0.02, 0.005);
    D::SetplayerGameDiamonCount(5);
    for (int i = 0; i < 1000; ++i) EXPECT_FALSE(R::RollBonusPoolDiamond(random));
}

TEST_F(RoundRules, DayWindowClosesAfter24HoursAndKeepsThePoolsCoins) {
    const std::int64_t now = h.rt().NowTicks();
    EXPECT_FALSE(R::BonusPoolTimeLeft(now));
    R::GrowBonusPool();  // no window open: the pool does not grow
    EXPECT_EQ(D::PlayerGameCoinForDiamon(), 2000);

    D::SetplayerGameDiamonCount(2);
    D::SetPlayerGetFirstGetGameDiamonTime(std::to_string(now));
    R::GrowBonusPool();
    EXPECT_EQ(D::PlayerGameCoinForDiamon(), 2050);
    const std::int64_t hour = G::kTicksPerHour;
    EXPECT_EQ(*R::BonusPoolTimeLeft(now + hour), 23 * hour);
    EXPECT_FALSE(R::CloseBonusPoolWindowIfOver(now + 24 * hour - 1));
    EXPECT_EQ(D::playerGameDiamonCount(), 2);
    EXPECT_TRUE(R::CloseBonusPoolWindowIfOver(now + 24 * hour));
    EXPECT_EQ(D::playerGameDiamonCount(), 0);
    EXPECT_EQ(D::PlayerGameCoinForDiamon(), 2050);
    EXPECT_FALSE(R::CloseBonusPoolWindowIfOver(now + 24 * hour));  // nothing held, nothing closed
}

TEST_F(RoundRules, FifthDiamondCashesThePoolIntoTheRoundOnce) {
    D::SetplayerGameDiamonCount(4);
    D::SetPlayerGetFirstGetGameDiamonTime(std::to_string(h.rt().NowTicks()));
    D::SetPlayerGameCoinForDiamon(9000);
    auto card = Card();
    BingoGirdNode* cell = card->GetNode(0, 0);
    cell->SetNodeItemType(ItemType::Diamond, false);
    card->SetGridSelecd(0, 0);
    EXPECT_EQ(G::getCoinForNowBureau(), 9000);
    EXPECT_EQ(D::PlayerGameCoinForDiamon(), 2000);  // refilled to the room's start
    EXPECT_TRUE(R::BonusPoolCashedOut());
    EXPECT_EQ(D::playerGameDiamonCount(), 0);
    EXPECT_FALSE(R::BonusPoolCashedOut());
}

TEST_F(RoundRules, StartItemsGiveEveryCardItsCentreCoinsAndXp) {
    std::vector<std::shared_ptr<RaltoGird>> cards{Card(), Card(), Card()};
    std::vector<RaltoGird*> table{cards[0].get(), cards[1].get(), cards[2].get()};
    R::SetRoundBet(3, 3);  // two map pieces
    const auto items = R::GameStartItems(table, true);
    EXPECT_TRUE(items.diamond);  // certain with an empty pool
    EXPECT_EQ(items.mapPieces, 2);
    int coins = 0, xp = 0, boxes = 0, maps = 0, diamonds = 0;
    for (RaltoGird* card : table) {
        EXPECT_EQ(R::FreeCentre(*card)->itemState, ItemState::Selected);
        EXPECT_EQ(R::FreeCentre(*card)->itemType, ItemType::None);
        int cardCoins = 0, cardXp = 0;
        for (const auto& cell : card->allNewGirdNodes()) {
            cardCoins += cell.itemType == ItemType::Coin;
            cardXp += cell.itemType == ItemType::Xp;
            boxes += cell.itemType == ItemType::Box;
            maps += cell.itemType == ItemType::MapSprite;
            diamonds += cell.itemType == ItemType::Diamond;
        }
        EXPECT_GE(cardCoins, 1);
        EXPECT_LE(cardCoins, 2);
        EXPECT_GE(cardXp, 1);
        EXPECT_LE(cardXp, 2);
        coins += cardCoins;
        xp += cardXp;
    }
    EXPECT_EQ(boxes, items.box ? 1 : 0);
    EXPECT_EQ(maps, 2);
    EXPECT_EQ(diamonds, 1);
    EXPECT_EQ(G::getXpForNowBureau(), 3);  // the three centres, one each
}

// Without hooks the items are placed from each card's free cells read once; with the hooks' documented
// defaults (what the screens do, one FreeItemCell per item) every seed must deal the same items, down to
// a nearly full card that runs out of free cells.
TEST(StartItems, PlacedDirectlyTheyLandWhereOneSearchPerItemPutsThem) {
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        std::vector<std::vector<std::pair<ItemType, ItemState>>> laid[2];
        for (int way = 0; way < 2; ++way) {
            test::Harness::Options o;
            o.seed = seed;
            test::Harness h(o);
            G::gameNowrRoomId() = 1;
            R::ResetRoundData();
            const int count = 1 + static_cast<int>(seed % 4);
            R::SetRoundBet(count, 1 + static_cast<int>(seed % 3));
            std::vector<std::shared_ptr<RaltoGird>> cards;
            std::vector<RaltoGird*> table;
            for (int c = 0; c < count; ++c) {
                cards.push_back(std::make_shared<RaltoGird>());
                cards.back()->InitGridNumber(RaltoGird::DealNumbers());
                table.push_back(cards.back().get());
            }
            // Every seventh seed the first card has one free cell left besides its centre.
            if (seed % 7 == 0)
                for (int i = 1; i < 25; ++i)
                    if (i != 12) table[0]->allNewGirdNodes()[static_cast<std::size_t>(i)].SetNodeItemType(ItemType::Bingo, false);
            R::StartItemHooks hooks;
            if (way == 1) {
                hooks.centre = [&](int c) { R::FreeCentre(*table[static_cast<std::size_t>(c)])->SetNodeSelectd(true, true, true); };
                hooks.place = [&](int c, ItemType type) {
                    if (BingoGirdNode* cell = R::FreeItemCell(*table[static_cast<std::size_t>(c)], h.rt().random))
                        cell->SetNodeItemType(type, false);
                };
            }
            R::GameStartItems(table, true, hooks);
            for (RaltoGird* card : table) {
                laid[way].emplace_back();
                for (const auto& cell : card->allNewGirdNodes()) laid[way].back().emplace_back(cell.itemType, cell.itemState);
            }
            laid[way].push_back({{ItemType::None, static_cast<ItemState>(h.rt().random.Range(0, 1000))}});
        }
        ASSERT_EQ(laid[0], laid[1]) << "seed " << seed;
    }
}

// The cell a draw picks is the draw's rank among the free cells in cell order, with the one draw Range
// makes over their count, and no draw at all when none is free.
TEST(StartItems, AFreeCellIsTheDrawsRankAmongTheFreeCellsInCellOrder) {
    std::vector<std::uint32_t> masks{0, 1, 1u << 24, (1u << 25) - 1, 0x1555555, 0x0aaaaaa, 0x1000001, 0x00ff00, 0x1ff0000};
    eng::Random pattern(7);
    for (int i = 0; i < 2000; ++i) masks.push_back(static_cast<std::uint32_t>(pattern.Next()) & ((1u << 25) - 1));
    for (const std::uint32_t mask : masks)
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            eng::Random fast(seed), plain(seed);
            const int picked = R::PickFreeCell(mask, fast);
            int expected = -1;
            if (mask != 0) {
                int rank = plain.Range(0, std::popcount(mask));
                for (int cell = 0; cell < 32; ++cell)
                    if (((mask >> cell) & 1u) && rank-- == 0) {
                        expected = cell;
                        break;
                    }
            }
            ASSERT_EQ(picked, expected) << std::hex << "mask " << mask << std::dec << " seed " << seed;
            ASSERT_EQ(fast.Next(), plain.Next()) << "the same draws";
        }
}

TEST_F(RoundRules, RoundCountAndSummaryPayTheBetPerBingoAndTheJackpot) {
    auto full = Card(), one = Card();
    for (int c = 0; c < 25; ++c) full->SetGridSelecd(c / 5, c % 5);
    for (int v = 0; v < 5; ++v) one->SetGridSelecd(0, v);
    std::vector<RaltoGird*> table{full.get(), one.get()};
    R::SetRoundBet(2, 50);
    EXPECT_EQ(R::CountRoundBingos(table), 13 + 1);
    EXPECT_TRUE(D::UserIsGetBigJiangDiao());
    EXPECT_EQ(R::BingoPay(), 50 * 14);
    EXPECT_EQ(G::getZhuanShiForNowBureau(), 700);
    EXPECT_EQ(R::CheckGetDajiang(), 10000);
    EXPECT_EQ(D::DaJiangNumber(), 0);  // the next bet screen starts the jackpot from 0

    // Free-bingo items count with the lines; a card of five or more counts 4 unless full.
    R::ResetRoundData();
    const int free[] = {0, 4};
    EXPECT_EQ(R::CountRoundBingos(table, free), 13 + 4);
}

TEST_F(RoundRules, MapPiecesBeyondTheMapAreNotKept) {
    // Room 1's map has 6 pieces; 3 are missing.
    D::SetplayerNowGetMapAllCount(3);
    const auto r = R::PlaceMapPieces(5);
    EXPECT_EQ(r.placed, 3);
    EXPECT_TRUE(r.completed);
    EXPECT_EQ(r.rewardDiamonds, 10);
    EXPECT_EQ(D::playerNowGetMapAllCount(), 6);
    EXPECT_TRUE(D::playerCollectFinishSpriteByRoomID());
    EXPECT_EQ(R::PlaceMapPieces(2).placed, 0);
}

TEST_F(RoundRules, SummaryCreditsTheProfile) {
    G::SetPlayerCoinCount(100);
    G::SetPlayerDiamonCount(10);
    R::SetRoundBet(2, 3);
    D::getAllBingoCount() = 2;
    D::getBoxForNowBureau() = 3;
    G::getCoinForNowBureau() = 400;
    G::getXpForNowBureau() = 5;
    PriteSlotPlayerDataMannager::SetplayerNowSpinTime(7);
    eng::Random random(1);
    const auto paid = R::PayRoundSummary(random);
    EXPECT_EQ(paid.bingoDiamonds, 6);
    EXPECT_EQ(G::PlayerDiamonCount(), 16);
    EXPECT_GE(paid.coins, 400 + 3 * 300);
    EXPECT_LE(paid.coins, 400 + 3 * 799);
    EXPECT_EQ(G::PlayerCoinCount(), 100 + paid.coins);
    EXPECT_EQ(G::PlayerXpNumber(), 5);
    EXPECT_EQ(D::playerEarnZhuanshiLastSpin(), 7);
    EXPECT_EQ(D::playerLostZhuanshiCountForGame(), 2);
    // A round without a bingo leaves the last winning round where it was: the planner counts from it.
    // Its experience takes the player to level 2 (255 with the first round's 5), which pays 200 coins.
    R::ResetRoundData();
    D::getAllBingoCount() = 0;
    G::getXpForNowBureau() = 250;
    const int coinsBefore = G::PlayerCoinCount();
    PriteSlotPlayerDataMannager::SetplayerNowSpinTime(8);
    const auto second = R::PayRoundSummary(random);
    EXPECT_EQ(D::playerEarnZhuanshiLastSpin(), 7);
    EXPECT_EQ(D::playerLostZhuanshiCountForGame(), 4);
    EXPECT_EQ(second.levelsGained, 1);
    EXPECT_EQ(G::PlayerCurrentLevel(), 2);
    EXPECT_EQ(G::PlayerXpNumber(), 55);
    EXPECT_EQ(G::PlayerCoinCount(), coinsBefore + 200);
}

// A chest holds any whole number of coins from 300 to 799, both ends included.
TEST_F(RoundRules, ChestCoinsSpanTheirWholeRange) {
    eng::Random random(5);
    int least = 1 << 30, most = 0;
    for (int i = 0; i < 20000; ++i) {
        const int coins = R::BoxCoins(random);
        least = std::min(least, coins);
        most = std::max(most, coins);
    }
    EXPECT_EQ(least, 300);
    EXPECT_EQ(most, 799);
}

// A cell whose mark was hidden by its completed pattern used to pay again on every later daub.
TEST_F(RoundRules, CellCreditsItsRewardOncePerRound) {
    auto card = Card();
    BingoGirdNode* cell = card->GetNode(1, 1);
    cell->SetNodeItemType(ItemType::Xp, false);
    card->SetGridSelecd(1, 1);
    EXPECT_EQ(G::getXpForNowBureau(), 20);
    cell->SetNodeItemType(ItemType::BingoEffect, true);  // the pattern completed: the mark is hidden
    EXPECT_FALSE(cell->markShown());
    cell->SetNodeSelectd(true, true, true);
    cell->SetNodeSelectd(true, true, false);
    EXPECT_EQ(G::getXpForNowBureau(), 20);

    // The auto-daub marks silently first; the visible daub that follows is the one that pays.
    BingoGirdNode* other = card->GetNode(3, 3);
    other->SetNodeItemType(ItemType::Coin, false);
    other->SetNodeSelectd(false, false, false);
    EXPECT_EQ(G::getCoinForNowBureau(), 0);
    other->SetNodeSelectd(true, true, true);
    EXPECT_EQ(G::getCoinForNowBureau(), 100);
    EXPECT_TRUE(other->markShown());
    // A fresh deal on the same grid pays again.
    card->ResetCells();
    card->InitGridNumber(RaltoGird::DealNumbers());
    card->GetNode(3, 3)->SetNodeItemType(ItemType::Coin, false);
    card->SetGridSelecd(3, 3);
    EXPECT_EQ(G::getCoinForNowBureau(), 200);
}
