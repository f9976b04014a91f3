#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "bingo/BingoTypes.h"

namespace eng {
class Random;
}
class RaltoGird;
class BingoGirdNode;

// The rules of a bingo round that more than one screen (and the simulator) must agree on, as plain
// functions over the stores. The screens add their animations around them; the simulator calls them
// without any. One rule, one place: when a rule changes here, the game and the simulator change together.
//
//   bet screen:  ResetRoundData, LastCardCount, GetPerCardBit, StepBetLevel, SetRoundBet, CanPayStake,
//                PayStake, MapPiecesPerRound
//   round start: FreeCentre, SmallToolsCount, RollBox, PickCard, FreeItemCell, BonusPoolDiamondChance,
//                RollBonusPoolDiamond, GameStartItems (all of them in the round's order)
//   HUD:         kBonusPoolWindowTicks, BonusPoolTimeLeft, CloseBonusPoolWindowIfOver, GrowBonusPool,
//                ResetBunsDiamonData,
//                BonusPoolCashedOut
//   round end:   CountRoundBingos
//   summary:     CheckGetDajiang, InitGameData, BingoPay, MapSize, PlaceMapPieces, BoxCoins, PayRoundSummary
class BingoRoundRules {
public:
    // ---- bet screen ----
    // A fresh round: both stores' round values back to their start (card count 2, stake 0, state Init,
    // round winnings 0).
    static void ResetRoundData();
    // The card count to offer first: the last one chosen, raised (and stored) to 2 when 1 or less.
    static int LastCardCount();
    // The bet per card to start with: the room's remembered level when its index is 2 or more, else the
    // level nearest to a tenth of the player's diamonds (the first of equals), at least the second level.
    // 0 for a room with fewer than two levels.
    static int GetPerCardBit(const std::vector<int>& levels, double diamonds, int rememberedIndex);
    // One bet level up (up) or down from perBit; the same bet at either end. The new level's index is
    // written to indexOut (when given).
    static int StepBetLevel(const std::vector<int>& levels, int perBit, bool up, int* indexOut = nullptr);
    // Card count, bet per card and the stake (cards x bet) of the coming round.
    static void SetRoundBet(int cardCount, int perCard);
    // Whether the player's diamonds cover the stake (equal is enough).
    static bool CanPayStake();
    // Takes the stake from the player's diamonds and counts the round ("playerNowSpinTime" + 1); false,
    // with nothing taken, when the diamonds do not cover it.
    static bool PayStake();
    // Map pieces a round at the current bet scatters on the cards: none once the room's map is complete,
    // else 0..4 by the bet's level index (an index of 5 or more gives none).
    static int MapPiecesPerRound();

    // ---- round start ----
    // The free centre: the middle cell, daubed at the start of every round (it credits like a plain cell).
    static constexpr int kCentreH = 2, kCentreV = 2;
    static BingoGirdNode* FreeCentre(RaltoGird& card);
    // Coin or XP items a card gets: one or two at even odds.
    static int SmallToolsCount(eng::Random& random);
    // A treasure box this round (even odds).
    static bool RollBox(eng::Random& random);
    // The card an item goes to, uniformly.
    static int PickCard(eng::Random& random, int cardCount);
    // A uniformly chosen cell that is undaubed and carries nothing, or null.
    static BingoGirdNode* FreeItemCell(RaltoGird& card, eng::Random& random);
    // The same choice in two steps, for a caller placing several items on a card: the card's free cells
    // (bit i = cell i), and the cell a draw picks among them (the draw's rank in cell order), or -1.
    static std::uint32_t FreeCellMask(RaltoGird& card);
    static int PickFreeCell(std::uint32_t freeCells, eng::Random& random);
    // Chance in percent of a bonus-pool diamond at round start with `held` diamonds already in the room's
    // pool: 100, 30, 10, 2 for 0..3, and 2 again for the fifth (so the pool can pay), none once 5 are held.
    static int BonusPoolDiamondChance(int held);
    static bool RollBonusPoolDiamond(eng::Random& random);
    // The start-of-round items in the round's order: for every card its free centre and its coin and XP
    // items; then a box at even odds; then the map pieces; then (when diamondAllowed) maybe the bonus-pool
    // diamond. Box, pieces and diamond each go to a uniformly chosen card. The round screen passes hooks
    // that animate; without hooks the cells are set directly (the simulator).
    struct StartItemHooks {
        std::function<void(int card)> centre;                // default: FreeCentre(...)->SetNodeSelectd(true, true, true)
        std::function<void(int card, ItemType type)> place;  // default: FreeItemCell(...)->SetNodeItemType(type, false)
    };
    struct StartItems {
        bool box = false;
        int mapPieces = 0;
        bool diamond = false;  // the diamond roll succeeded (the card may still have had no free cell)
    };
    static StartItems GameStartItems(std::span<RaltoGird* const> cards, bool diamondAllowed,
                                     const StartItemHooks& hooks = {});

    // ---- HUD: the bonus pool's day window ----
    // 24 hours, in ticks (100 ns).
    static constexpr std::int64_t kBonusPoolWindowTicks = 24LL * 3600 * 10'000'000;
    // Time left in the room's window at nowTicks (may be zero or negative); nothing while no first-diamond
    // time is stored (or it cannot be read).
    static std::optional<std::int64_t> BonusPoolTimeLeft(std::int64_t nowTicks);
    // What the HUD does when a round opens: a window that has run out clears the room's diamonds (the coins
    // stay in the pool). True when diamonds were held and cleared.
    static bool CloseBonusPoolWindowIfOver(std::int64_t nowTicks);
    // What an accepted daub adds to the room's pool: `count` coins, only while a first-diamond time is
    // stored for the room.
    static constexpr int kPoolCoinsPerDaub = 50;
    static void GrowBonusPool(int count = kPoolCoinsPerDaub);
    // Clears the room's diamond count (the slots and the timer are the HUD's).
    static void ResetBunsDiamonData();
    // After a round's diamonds have landed: with five held the pool has paid (the fifth diamond's credit)
    // and the count starts over; true when that happened.
    static bool BonusPoolCashedOut();

    // ---- round end ----
    // The round's counted bingos over its cards (complete lines plus each card's free-bingo items, by the
    // round-share rule), stored as getAllBingoCount; sets the jackpot flag when a card is full.
    static int CountRoundBingos(std::span<RaltoGird* const> cards, std::span<const int> freeBingos = {});
    // The same count from each card's daub mask (bit i: cell i daubed), for a caller that kept the masks as
    // it daubed (the simulator); a card without cells has mask 0.
    static int CountRoundBingosOfMasks(std::span<const std::uint32_t> daubMasks, std::span<const int> freeBingos = {});

    // ---- summary ----
    // A won jackpot becomes round coins and the room's jackpot starts from 0; the coins paid.
    static int CheckGetDajiang();
    // The statistics and the last winning round (read by the planner).
    static void InitGameData();
    // Diamonds for the counted bingos (bet per card each), added to the round's diamonds; the amount.
    static int BingoPay();
    // Pieces of the room's map: 6, 12, 24, 48 or 64 by its "spritetype".
    static int MapSize();
    struct MapResult {
        int placed = 0;
        bool completed = false;
        int rewardDiamonds = 0;  // the map reward, when it completed
    };
    // Places up to `pieces` on the room's map (no more than it lacks); completing it marks the room's map
    // done. The reward is reported, not credited (the reward popup credits it).
    static MapResult PlaceMapPieces(int pieces);
    // Coins in one treasure box: 300..799.
    static int BoxCoins(eng::Random& random);
    // The whole summary without its animations, as the simulator plays it: jackpot, statistics, bingo pay,
    // then diamonds, coins and experience (with level-ups and their rewards) into the profile, the map and
    // its reward, the boxes.
    struct Paid {
        int jackpotCoins = 0;
        int bingoDiamonds = 0;
        long long coins = 0;  // round coins with the jackpot and the boxes
        int diamonds = 0;     // round diamonds with the bingo pay and the map reward
        int xp = 0;
        int levelsGained = 0;
        MapResult map;
        int boxes = 0;
    };
    static Paid PayRoundSummary(eng::Random& random);
};
