#include <gtest/gtest.h>

#include "app/LoopBot.h"

// Two hundred whole loops through the real screens: every diamond staked is what a bet screen showed, every
// coin, diamond and point of experience paid is what a summary (or its popups, or a free video) showed, and
// the end balances are the start plus those changes, to the coin.
TEST(Conservation, TwoHundredLoopsAccountForEveryCoinDiamondAndPoint) {
    BotReport r = RunBot({.rounds = 200, .seed = 11, .cards = 2, .frameSeconds = 0.1});
    for (const auto& p : r.problems) ADD_FAILURE() << p;
    ASSERT_EQ(r.rounds, 200);
    EXPECT_EQ(r.coins, r.startCoins + r.paidCoins);
    EXPECT_EQ(r.diamonds, r.startDiamonds - static_cast<double>(r.staked) + static_cast<double>(r.paidDiamonds + r.videoDiamonds));
    EXPECT_EQ(r.xp, r.startXp + r.paidXp);
    EXPECT_GT(r.staked, 0);
    EXPECT_GT(r.paidCoins, 0);
    EXPECT_GT(r.levelUps, 0) << "a long run levels up on the way";
}
