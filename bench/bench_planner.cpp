#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bingo/RaltoGird.h"
#include "engine/Runtime.h"
#include "videobingo/VdioBingoNumberPlanner.h"

namespace {
struct Planner {
    VdioBingoNumberPlanner plan;
    std::vector<std::shared_ptr<RaltoGird>> cards;
    std::vector<RaltoGird*> ptrs;
    std::vector<int> GetBingoNumber2(int target) {
        ptrs.clear();
        for (auto& c : cards) ptrs.push_back(c.get());
        return plan.GetBingoNumber2(target, ptrs);
    }
};

// The plan of one round's 29 balls for 4 freshly dealt cards, at each target the round can draw. A new set of
// cards every 64 plans, so the figure covers many deals.
void BM_GetBingoNumber2(benchmark::State& state) {
    eng::Runtime::Options ro;
    ro.loadResources = false;
    eng::Runtime rt(ro);
    eng::Runtime::Scope scope(rt);
    rt.echoLog = false;
    const int cardCount = static_cast<int>(state.range(0));
    const int target = static_cast<int>(state.range(1));
    Planner planner;
    auto deal = [&] {
        planner.cards.clear();
        for (int c = 0; c < cardCount; ++c) {
            auto g = std::make_shared<RaltoGird>();
            g->InitGridNumber(RaltoGird::DealNumbers());
            planner.cards.push_back(g);
        }
    };
    deal();
    long long n = 0;
    for (auto _ : state) {
        auto balls = planner.GetBingoNumber2(target);
        benchmark::DoNotOptimize(balls.data());
        if ((++n & 63) == 0) {
            state.PauseTiming();
            deal();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_GetBingoNumber2)
    ->ArgsProduct({{4}, {0, 1, 2, 3, 4}})
    ->ArgsProduct({{1}, {1}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Per call, over all targets in turn: the median and the slowest tenth of single plans for 4 cards.
void BM_GetBingoNumber2_PerCall(benchmark::State& state) {
    eng::Runtime::Options ro;
    ro.loadResources = false;
    eng::Runtime rt(ro);
    eng::Runtime::Scope scope(rt);
    rt.echoLog = false;
    Planner planner;
    std::vector<double> micros;
    micros.reserve(1 << 20);
    int n = 0;
    for (auto _ : state) {
        if (n % 5 == 0) {
            planner.cards.clear();
            for (int c = 0; c < 4; ++c) {
                auto g = std::make_shared<RaltoGird>();
                g->InitGridNumber(RaltoGird::DealNumbers());
                planner.cards.push_back(g);
            }
        }
        auto t0 = std::chrono::steady_clock::now();
        auto balls = planner.GetBingoNumber2(n % 5);
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(balls.data());
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        ++n;
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p90_us"] = micros[micros.size() * 9 / 10];
}
BENCHMARK(BM_GetBingoNumber2_PerCall)->Unit(benchmark::kMicrosecond);
}  // namespace
BENCHMARK_MAIN();
