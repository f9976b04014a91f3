/*
 * Checks the round simulator from its arithmetic to its command line. The exact chance of a
 * pattern after n calls is tested first by known values, then serves as the yardstick for randomly
 * played games. The planned rounds are run twice with one option changed, jobs or the plain round,
 * and must give equal figures for the same seed. The command-line tests follow the order the code
 * needs: register the subcommand, parse, read the options, check them, run.
 */
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <cmath>
#include <string>
#include <vector>

#include "app/Simulator.h"
#include "engine/Json.h"
#include "engine/Resources.h"

namespace {
// Binomial coefficient built factor by factor: after step i, r holds n choose i + 1, so each
// division comes out whole. For 75 and 4 it goes 75, 2775, 67525, 1215450. It works in double
// because the results are only used in ratios.
double Choose(int n, int k) {
    double r = 1;
    for (int i = 0; i < k; ++i) r = r * (n - i) / (i + 1);
    return r;
}
}  // namespace

TEST(Simulator, ExactChanceOfAPatternHasTheRightEnds) {
    for (int n = 0; n < 4; ++n) EXPECT_EQ(ExactNaturalChance(n), 0.0) << n;
    // Four calls make a pattern only as one of the five four-cell lines (corners, diagonals, middle row and column).
    EXPECT_NEAR(ExactNaturalChance(4), 5.0 / Choose(75, 4), 1e-15);
    EXPECT_DOUBLE_EQ(ExactNaturalChance(75), 1.0);
    // More calls can't make a pattern less likely; the 1e-12 leaves room for rounding where
    // neighbouring values are nearly equal.
    for (int n = 1; n < 75; ++n) EXPECT_LE(ExactNaturalChance(n), ExactNaturalChance(n + 1) + 1e-12) << n;
    // Blocking all 13 lines takes five uncalled numbers (one per column), so 71 calls always make a pattern.
    EXPECT_NEAR(ExactNaturalChance(71), 1.0, 1e-9);
    // With 70 calls the five uncalled numbers can be just the ones that block every line. One such
    // set among the 17,259,390 ways to leave out five has a chance of about 5.8e-8, well above the
    // 1e-9 margin.
    EXPECT_LT(ExactNaturalChance(70), 1.0 - 1e-9);
}

TEST(Simulator, NaturalGamesAgreeWithTheExactChance) {
    const long long games = 400000;
    NaturalResult r = RunNaturalGames(1, games, 11, 8, 2);
    ASSERT_EQ(r.games, games);
    for (int n : {6, 12, 20, 29, 40, 55}) {
        double p = ExactNaturalChance(n);
        // Standard deviation of a share measured over this many games. At p = 0.5 it is about
        // 0.0008, so the check allows about 0.004; at six calls p is about 0.00006 and the
        // allowance shrinks with it.
        double sigma = std::sqrt(p * (1 - p) / static_cast<double>(games));
        EXPECT_NEAR(r.ChanceBy(n), p, 5 * sigma + 1e-6) << "after " << n << " calls";
    }
    EXPECT_NEAR(r.MeanCalls(), ExactNaturalMeanCalls(), 0.05);
}

TEST(Simulator, FiguresDependOnTheSeedAndPlayersNeverOnTheJobs) {
    SimulateOptions o;
    o.rounds = 240;
    o.cards = 2;
    o.players = 6;
    o.seed = 5;
    o.progress = false;
    o.baselineGames = 5000;
    o.jobs = 1;
    auto one = RunPlanRounds(o);
    // Only the number of jobs changes between the two runs, so a difference in the figures would
    // mean that the way rounds are split among jobs leaks into the results.
    o.jobs = 3;
    auto three = RunPlanRounds(o);
    ASSERT_TRUE(one && three);
    EXPECT_EQ(one->targets, three->targets);
    EXPECT_EQ(one->counted, three->counted);
    EXPECT_EQ(one->attempts, three->attempts);
    EXPECT_EQ(one->paid, three->paid);
    EXPECT_EQ(one->met, three->met);
    EXPECT_EQ(one->poolDiamondsCollected, three->poolDiamondsCollected);
    EXPECT_EQ(one->xp, three->xp);
    EXPECT_EQ(one->baseline.countedBingos, three->baseline.countedBingos);
    o.seed = 6;
    auto other = RunPlanRounds(o);
    ASSERT_TRUE(other);
    // Folds two figures into one number so that a change in either shows, unless the two changes
    // happen to cancel out. The seed is the only option that differs in a way the figures may
    // depend on.
    EXPECT_NE(one->xp * 1000 + one->paid, other->xp * 1000 + other->paid);

    // The books balance: every round staked its cards and paid its counted bingos.
    EXPECT_EQ(one->rounds, 240);
    EXPECT_EQ(one->staked, 240 * 2 * one->bet);
    EXPECT_EQ(one->paid, one->countedSum * one->bet);
    // Each round is booked under exactly one entry of attempts, so the entries add up to the
    // rounds played.
    long long attempts = 0;
    for (long long a : one->attempts) attempts += a;
    EXPECT_EQ(attempts, 240);
    // Each player's first round aims for one bingo per card.
    ASSERT_GT(one->targets.size(), 2u);
    // The index is the number of bingos aimed for. With two cards a first round aims for two, and
    // six players have one first round each, hence at least six here; later rounds may add more.
    EXPECT_GE(one->targets[2], 6);
}

TEST(Simulator, CommandLineReadsItsOptions) {
    CLI::App app;
    AddSimulateCommand(app);
    const char* argv[] = {"dabbly", "simulate", "--rounds", "123", "--cards", "3", "--room", "2", "--players", "7",
                          "--jobs", "2", "--seed", "9", "--mode", "natural", "--json"};
    app.parse(static_cast<int>(std::size(argv)), const_cast<char**>(argv));
    auto o = SimulateOptionsFrom(app);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->rounds, 123);
    EXPECT_EQ(o->cards, 3);
    EXPECT_EQ(o->room, 2);
    EXPECT_EQ(o->players, 7);
    EXPECT_EQ(o->jobs, 2);
    EXPECT_EQ(o->seed, 9u);
    EXPECT_EQ(o->mode, "natural");
    EXPECT_TRUE(o->json);

    CLI::App plain;
    AddSimulateCommand(plain);
    const char* none[] = {"dabbly"};
    plain.parse(1, const_cast<char**>(none));
    // Without the simulate subcommand on the command line there are no options to return, which is
    // how a caller can tell that a simulation wasn't asked for.
    EXPECT_FALSE(SimulateOptionsFrom(plain));

    EXPECT_TRUE(o->error.empty());
}

// Every bad argument is refused with one line that says what is allowed, and nothing runs.
TEST(Simulator, BadArgumentsAreRefusedWithWhatIsAllowed) {
    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
    // Numbers must be valid to their last character: 12abc is refused, not read as 12. Bets are
    // checked against the chosen room, so 3 passes in room 1 but not in room 4, whose steps are 2,
    // 4, 6 and 8.
    const Case cases[] = {
        {{"--seed", "abc"}, "--seed must be a whole number from 0 to 18446744073709551615 (got 'abc')"},
        {{"--seed", "-5"}, "(got '-5')"},
        {{"--rounds", "1e400"}, "--rounds must be a whole number from 1 to 1000000000000 (got '1e400')"},
        {{"--rounds", "0"}, "--rounds must be a whole number from 1"},
        {{"--rounds", "12abc"}, "(got '12abc')"},
        {{"--cards", "5"}, "--cards must be a whole number from 1 to 4 (got '5')"},
        {{"--jobs", "0"}, "--jobs must be a whole number from 1"},
        {{"--mode", "fast"}, "--mode must be plan or natural (got 'fast')"},
        {{"--room", "99"}, "--room must be a room of the level table, 1 to 16 (got '99')"},
        {{"--room", "-1"}, "--room must be a room of the level table (got '-1')"},
        {{"--bet", "999999"}, "--bet must be one of room 1's bets 1, 2 or 3 (got '999999')"},
        {{"--room", "4", "--bet", "3"}, "--bet must be one of room 4's bets 2, 4, 6 or 8 (got '3')"},
    };
    for (const Case& c : cases) {
        CLI::App app;
        AddSimulateCommand(app);
        std::vector<const char*> argv{"dabbly", "simulate"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        app.parse(static_cast<int>(argv.size()), const_cast<char**>(argv.data()));
        auto o = SimulateOptionsFrom(app);
        // Parsing accepts even the bad values and still yields options; the refusal comes from the
        // check below, so the wording is the simulator's own and not the parser's.
        ASSERT_TRUE(o);
        // The allowed rooms and bets come from the level table, so the check needs it loaded.
        auto levels = eng::ParseJson(*eng::Resources("", true).LoadText("GameData/GameLevelData"));
        ASSERT_TRUE(levels);
        const std::string error = CheckSimulateOptions(*o, &*levels);
        EXPECT_NE(error.find(c.says), std::string::npos) << c.args[0] << " " << c.args[1] << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        testing::internal::CaptureStderr();
        // The command makes the same check by itself: it returns 2 and prints that one line and
        // nothing else to the error stream.
        EXPECT_EQ(RunSimulateCommand(*o), 2);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed, error + "\n");
    }
}

TEST(Simulator, HelpShowsNoTypeTags) {
    CLI::App app;
    AddSimulateCommand(app);
    const std::string help = app.get_subcommand("simulate")->help();
    // CLI11 adds type names and validator ranges to an option's help by default; these are the
    // forms they would take.
    for (const char* tag : {":INT", ":NONNEGATIVE", ":POSITIVE", ":{", "TEXT", "[1 - 4]"})
        EXPECT_EQ(help.find(tag), std::string::npos) << tag << "\n" << help;
    EXPECT_NE(help.find("--rounds N"), std::string::npos) << help;
}

// The pool pays at five diamonds; with no way to place the fifth no simulated player ever cashed out.
TEST(Simulator, LongHistoriesCashOutTheBonusPool) {
    SimulateOptions o;
    // Enough rounds for each player to gather a long history: 4800 over 8 players is 600 apiece on
    // average.
    o.rounds = 4800;
    o.cards = 4;
    o.players = 8;
    o.jobs = 4;
    o.progress = false;
    o.baselineGames = 1000;
    auto r = RunPlanRounds(o);
    ASSERT_TRUE(r);
    EXPECT_GT(r->poolCashOuts, 0);
    // For whole numbers, more than n * 2000 - 1 means at least n * 2000: three cash-outs must have
    // paid 6000 or more.
    EXPECT_GT(r->poolCoins, r->poolCashOuts * 2000 - 1);  // each paid at least the room's starting pool
    // Not an equality, since diamonds collected towards a pool that hasn't paid out are counted
    // too.
    EXPECT_GE(r->poolDiamondsCollected, 5 * r->poolCashOuts);
}

// The simulator's round takes shortcuts through the stores (sums booked at once, cells reused); played the
// plain way, update by update as the screens make them, every figure comes out the same, seed for seed.
TEST(Simulator, ShortcutRoundsGiveThePlainRoundsFigures) {
    for (int cards : {1, 4}) {
        SimulateOptions o;
        o.rounds = 3000;
        o.cards = cards;
        o.players = 6;
        o.jobs = 3;
        o.seed = 40 + static_cast<std::uint64_t>(cards);
        o.progress = false;
        // The baseline isn't compared in this test, so one game of it is enough.
        o.baselineGames = 1;
        auto fast = RunPlanRounds(o);
        // The same options object is reused, so seed, cards and players stay equal and only the
        // way of playing a round differs.
        o.plainRound = true;
        auto plain = RunPlanRounds(o);
        ASSERT_TRUE(fast && plain);
        SCOPED_TRACE(cards);
        EXPECT_EQ(fast->targets, plain->targets);
        EXPECT_EQ(fast->counted, plain->counted);
        EXPECT_EQ(fast->attempts, plain->attempts);
        EXPECT_EQ(fast->met, plain->met);
        EXPECT_EQ(fast->exact, plain->exact);
        EXPECT_EQ(fast->staked, plain->staked);
        EXPECT_EQ(fast->paid, plain->paid);
        EXPECT_EQ(fast->fullCards, plain->fullCards);
        EXPECT_EQ(fast->poolDiamondsPlaced, plain->poolDiamondsPlaced);
        EXPECT_EQ(fast->poolDiamondsCollected, plain->poolDiamondsCollected);
        EXPECT_EQ(fast->poolCashOuts, plain->poolCashOuts);
        EXPECT_EQ(fast->poolWindowsClosed, plain->poolWindowsClosed);
        EXPECT_EQ(fast->poolCoins, plain->poolCoins);
        EXPECT_EQ(fast->xp, plain->xp);
        EXPECT_EQ(fast->winningRounds, plain->winningRounds);
        if (cards == 4) {
            EXPECT_GT(fast->poolCashOuts, 0);  // the pool's sums were read, not only written
        }
    }
}
