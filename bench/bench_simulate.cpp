#include <benchmark/benchmark.h>

#include "app/Simulator.h"

namespace {
// Plan rounds of 4 cards, the whole round as the simulator plays it (bet, deal, plan, daubs, count, pay,
// counters), on 1, 2 and 4 worker threads sharing 16 players' histories. Budget: at least 200 k rounds/s
// on one core, and near-linear in the threads.
void BM_SimulatePlanRounds(benchmark::State& state) {
    SimulateOptions o;
    o.cards = static_cast<int>(state.range(0));
    o.rounds = state.range(1);
    o.jobs = static_cast<int>(state.range(2));
    o.players = 16;
    o.baselineGames = 1;  // the natural baseline beside the rounds is not what is measured here
    o.progress = false;
    double rounds = 0, seconds = 0;
    for (auto _ : state) {
        auto r = RunPlanRounds(o);
        if (!r) {
            state.SkipWithError("no level table");
            return;
        }
        rounds += static_cast<double>(r->rounds);
        seconds += r->seconds;
    }
    state.counters["rounds_per_s"] = rounds / seconds;
}
BENCHMARK(BM_SimulatePlanRounds)
    ->Args({4, 40000, 1})
    ->Args({4, 80000, 2})
    ->Args({4, 160000, 4})
    ->ArgNames({"cards", "rounds", "jobs"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// Natural games (calls until the first pattern) on one core, for 1, 2 and 4 cards. Budget: at least
// 10 M games/s for one card.
void BM_SimulateNaturalGames(benchmark::State& state) {
    const int cards = static_cast<int>(state.range(0));
    const long long games = 2'000'000;
    double played = 0, seconds = 0;
    for (auto _ : state) {
        NaturalResult r = RunNaturalGames(cards, games, 1, 1, 1);
        played += static_cast<double>(r.games);
        seconds += r.seconds;
        benchmark::DoNotOptimize(r.firstPatternAt.data());
    }
    state.counters["games_per_s"] = played / seconds;
}
BENCHMARK(BM_SimulateNaturalGames)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace
BENCHMARK_MAIN();
