#pragma once
#include <array>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

// `dabbly simulate`: plays rounds at the rules level, with the game's own cards, daubs, pattern counts,
// planner and stores but nothing on screen, and reports the economy.
//   plan mode:    rounds as histories of independent players; the planner picks the balls.
//   natural mode: the same cards and patterns with balls called at random, the baseline the planner
//                 is measured against.
// Work is shared out by player (each with its own runtime and a seed derived from the run's), so the
// figures depend on the seed and the players, never on the number of jobs.
struct SimulateOptions {
    std::string mode = "plan";  // "plan" or "natural"
    long long rounds = 10000;   // rounds (plan) or games (natural)
    int cards = 4;              // 1..4
    int room = 1;               // level-table room
    int players = 0;            // 0: min(rounds, 64)
    int jobs = 0;               // 0: one per core
    std::uint64_t seed = 1;
    int bet = 0;                // bet per card; 0: the room's lowest bet level
    bool json = false;
    bool screen = false;        // plan mode through the real video round screen (app/ScreenRoundSimulator)
    bool progress = true;       // a progress line on stderr for runs longer than a second
    std::string assetsRoot;     // empty: the default assets folder
    long long baselineGames = 0;  // natural games beside plan mode; 0: max(rounds, 100000)
    std::string error;            // what was wrong on the command line (one line), empty when nothing
    // Plan rounds played the plain way, every store update on its own as the screens make them, instead of
    // the simulator's shortcuts that give the same figures (a test holds the two equal).
    bool plainRound = false;
};

// ---- natural mode ----
struct NaturalResult {
    int cards = 1;
    long long games = 0;
    // firstPatternAt[n]: games whose first pattern (on any card) came with call n (1..75).
    std::array<long long, 76> firstPatternAt{};
    double seconds = 0;
    // Chance of at least one pattern after n calls.
    double ChanceBy(int n) const;
    double MeanCalls() const;
};
// Balls at random, counting the calls up to each game's first pattern (a free centre on every card).
NaturalResult RunNaturalGames(int cards, long long games, std::uint64_t seed, int players, int jobs,
                              bool progress = false);

// Chance that one card shows at least one of its 13 patterns after n random calls (free centre), by
// inclusion-exclusion over the patterns.
double ExactNaturalChance(int n);
// The same for every n from 0 to 75 at once.
std::array<double, 76> ExactNaturalChances();
// Mean number of calls to one card's first pattern, from the exact chances.
double ExactNaturalMeanCalls();

// What 29 random balls do (the planner's list length): the natural baseline of plan mode.
struct NaturalBaseline {
    long long games = 0;
    long long withPattern = 0;     // games with at least one complete pattern
    long long countedBingos = 0;   // summed round totals (each card's share as the round end counts it)
};
NaturalBaseline RunNaturalBaseline(int cards, long long games, std::uint64_t seed, int players, int jobs);

// ---- plan mode ----
struct PlanResult {
    int cards = 4;
    int room = 1;
    int bet = 0;
    int players = 0;
    long long rounds = 0;
    std::vector<long long> targets;        // by target drawn
    std::vector<long long> counted;        // by the round's counted bingos
    std::array<long long, 11> attempts{};  // by planning attempts (1..10)
    long long met = 0;                     // plans that met their target (within tolerance)
    long long exact = 0;                   // rounds whose counted bingos equal the target
    long long staked = 0;                  // diamonds
    long long paid = 0;                    // diamonds
    long long fullCards = 0;
    long long poolDiamondsPlaced = 0;
    long long poolDiamondsCollected = 0;
    long long poolCashOuts = 0;
    long long poolWindowsClosed = 0;       // 24-hour bonus-pool windows that ran out with diamonds held
    long long poolCoins = 0;               // coins the fifth diamonds moved into rounds
    long long xp = 0;
    long long targetSum = 0;
    long long countedSum = 0;
    long long winningRounds = 0;           // rounds with counted bingos > 0
    double seconds = 0;
    NaturalBaseline baseline;
};
// Returns nothing (and logs why) when the room has no data. The level table is read from the assets unless
// one is handed in.
// Adds one player's (or one worker's) figures into a running total.
void AddInto(PlanResult& into, const PlanResult& from);

std::optional<PlanResult> RunPlanRounds(const SimulateOptions& options,
                                        std::shared_ptr<const nlohmann::json> levelTable = nullptr);

// ---- the command ----
void AddSimulateCommand(CLI::App& app);
// The options of the simulate subcommand when it was chosen on the command line, else nothing.
std::optional<SimulateOptions> SimulateOptionsFrom(const CLI::App& app);
// The one line that says what is wrong with the options (what is allowed), or nothing. Plan mode checks the
// room and the bet against the level table.
std::string CheckSimulateOptions(const SimulateOptions& options, const nlohmann::json* levelTable);
// Checks the options, runs and prints the report (text or JSON on stdout); the process exit code (2 for bad
// options, with the line on stderr and nothing run).
int RunSimulateCommand(const SimulateOptions& options);
