#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/ScreenRoundSimulator.h"
#include "app/Simulator.h"

namespace {
struct Sample {
    double n = 0, mean = 0, var = 0;
};
Sample FromHistogram(const std::vector<long long>& h) {
    Sample s;
    double sum = 0, sq = 0;
    for (std::size_t k = 0; k < h.size(); ++k) {
        s.n += static_cast<double>(h[k]);
        sum += static_cast<double>(k) * static_cast<double>(h[k]);
        sq += static_cast<double>(k * k) * static_cast<double>(h[k]);
    }
    if (s.n > 0) {
        s.mean = sum / s.n;
        s.var = sq / s.n - s.mean * s.mean;
    }
    return s;
}
// How many standard errors apart two sample means are.
double MeanGap(const Sample& a, const Sample& b) {
    const double se = std::sqrt(a.var / a.n + b.var / b.n);
    return se > 0 ? std::abs(a.mean - b.mean) / se : (a.mean == b.mean ? 0 : 1e9);
}
// Chi-square statistic of two histograms being draws of one distribution, over bins merged from the top
// down until each expects at least 5 in both samples; the degrees of freedom go to df.
double ChiSquare(std::vector<long long> a, std::vector<long long> b, int& df) {
    const std::size_t size = std::max(a.size(), b.size());
    a.resize(size, 0);
    b.resize(size, 0);
    double na = 0, nb = 0;
    for (std::size_t k = 0; k < size; ++k) {
        na += static_cast<double>(a[k]);
        nb += static_cast<double>(b[k]);
    }
    std::vector<std::pair<double, double>> bins;
    double ca = 0, cb = 0;
    for (std::size_t k = size; k-- > 0;) {
        ca += static_cast<double>(a[k]);
        cb += static_cast<double>(b[k]);
        const double pooled = (ca + cb) / (na + nb);
        if (pooled * std::min(na, nb) >= 5 || k == 0) {
            bins.emplace_back(ca, cb);
            ca = cb = 0;
        }
    }
    double chi = 0;
    for (auto [x, y] : bins) {
        const double pooled = (x + y) / (na + nb);
        if (pooled <= 0) continue;
        chi += (x - pooled * na) * (x - pooled * na) / (pooled * na) + (y - pooled * nb) * (y - pooled * nb) / (pooled * nb);
    }
    df = static_cast<int>(bins.size()) - 1;
    return chi;
}
// Chi-square values that a true match exceeds with chance 1e-4, by degrees of freedom 1..10.
double Critical(int df) {
    static const double table[] = {0, 15.14, 18.42, 21.11, 23.51, 25.74, 27.86, 29.88, 31.83, 33.72, 35.56};
    return table[std::clamp(df, 1, 10)];
}

void ExpectSameGame(const PlanResult& plan, const PlanResult& screen) {
    EXPECT_LT(MeanGap(FromHistogram(plan.targets), FromHistogram(screen.targets)), 4.0);
    EXPECT_LT(MeanGap(FromHistogram(plan.counted), FromHistogram(screen.counted)), 4.0);
    int df = 0;
    double chi = ChiSquare(plan.targets, screen.targets, df);
    EXPECT_LT(chi, Critical(df)) << "targets, " << df << " degrees of freedom";
    chi = ChiSquare(plan.counted, screen.counted, df);
    EXPECT_LT(chi, Critical(df)) << "counted bingos, " << df << " degrees of freedom";
    // The return to player: diamonds paid per diamond staked (the bet is the same, so it follows the counts).
    ASSERT_GT(plan.staked, 0);
    ASSERT_GT(screen.staked, 0);
    const double rtpPlan = static_cast<double>(plan.paid) / static_cast<double>(plan.staked);
    const double rtpScreen = static_cast<double>(screen.paid) / static_cast<double>(screen.staked);
    const Sample c = FromHistogram(screen.counted);
    const double perRound = static_cast<double>(screen.staked) / static_cast<double>(screen.rounds);
    const double se = std::sqrt(c.var / c.n) * static_cast<double>(screen.bet) / perRound * std::sqrt(2.0);
    EXPECT_NEAR(rtpScreen, rtpPlan, 4 * se);
    // The bonus-pool diamond the round's start may place on a card: counted, and as often both ways.
    ASSERT_GT(screen.poolDiamondsPlaced, 0);
    const double placedPlan = static_cast<double>(plan.poolDiamondsPlaced) / static_cast<double>(plan.rounds);
    const double placedScreen = static_cast<double>(screen.poolDiamondsPlaced) / static_cast<double>(screen.rounds);
    EXPECT_NEAR(placedScreen, placedPlan,
                4 * std::sqrt(placedPlan * (1 - placedPlan) / static_cast<double>(screen.rounds)));
}

// The simulator's plan mode and the real round screen play the same game: the same targets, the same
// counted bingos, the same return to player, within what chance allows.
TEST(ScreenRounds, PlayTheGameThatPlanModeMeasures) {
    const struct {
        int cards;
        long long screenRounds;
    } cases[] = {{4, 800}, {1, 400}};
    for (auto c : cases) {
        SCOPED_TRACE(std::to_string(c.cards) + " cards");
        // Both ways give every player the same number of rounds, so that their histories (the first
        // round, the rounds since the last win) come out alike; plan mode simply has ten times the players.
        const int rounds = 25;
        SimulateOptions o;
        o.cards = c.cards;
        o.progress = false;
        o.jobs = 4;
        o.seed = 5;
        o.baselineGames = 1000;
        o.players = static_cast<int>(c.screenRounds / rounds);
        o.rounds = c.screenRounds;
        ScreenRoundOptions like;
        like.noPowerUps = true;  // plan mode plays none
        auto screen = RunScreenRounds(o, nullptr, like);
        ASSERT_TRUE(screen);
        ASSERT_EQ(screen->rounds, c.screenRounds) << "every round through the screen ended";
        o.players *= 10;
        o.rounds *= 10;
        auto plan = RunPlanRounds(o);
        ASSERT_TRUE(plan);
        ExpectSameGame(*plan, *screen);
    }
}

// A player who fills a bonus-pool set through the screen has it counted: the HUD empties the set a few
// seconds after its fifth diamond lands, or when the screen goes, so the count left in the room says
// nothing by the time the round is booked.
TEST(ScreenRounds, CountEveryBonusPoolSetFilledAndWhatItPaid) {
    SimulateOptions o;
    o.progress = false;
    o.jobs = 1;
    o.players = 1;
    o.rounds = 80;
    o.seed = 1;  // this player fills a set within these rounds
    o.baselineGames = 100;
    auto r = RunScreenRounds(o);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->rounds, o.rounds);
    ASSERT_EQ(r->poolWindowsClosed, 0);  // 80 rounds fit in the day window
    EXPECT_GE(r->poolCashOuts, 1);
    // What was collected is the sets paid and at most four diamonds still held.
    EXPECT_GE(r->poolDiamondsCollected - 5 * r->poolCashOuts, 0);
    EXPECT_LE(r->poolDiamondsCollected - 5 * r->poolCashOuts, 4);
    EXPECT_GE(r->poolCoins, r->poolCashOuts * 2000);  // each paid at least the room's starting pool
}
}  // namespace
