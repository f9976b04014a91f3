#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bingo/RaltoGird.h"
#include "engine/Runtime.h"
#include "videobingo/VdioBingoNumberPlanner.h"

// Budget for 4 cards, every target: a single plan's median at most 1.5 us and its p90 at most 3 us
// (the PerCall benchmarks report both as counters).
namespace {
struct Table {
    VdioBingoNumberPlanner plan;
    std::vector<std::shared_ptr<RaltoGird>> cards;
    std::vector<RaltoGird*> ptrs;
    void Deal(int count) {
        cards.clear();
        ptrs.clear();
        for (int c = 0; c < count; ++c) {
            auto g = std::make_shared<RaltoGird>();
            g->InitGridNumber(RaltoGird::DealNumbers());
            cards.push_back(g);
            ptrs.push_back(g.get());
        }
    }
    std::vector<int> GetBingoNumber2(int target) { return plan.GetBingoNumber2(target, ptrs); }
};

struct HeadlessRuntime {
    eng::Runtime rt{[] {
        eng::Runtime::Options ro;
        ro.loadResources = false;
        return ro;
    }()};
    eng::Runtime::Scope scope{rt};
    HeadlessRuntime() { rt.echoLog = false; }
};

// New cards every this many plans, so the figures cover many deals.
constexpr int kPlansPerDeal = 16;

// Throughput: the plan of one round's 29 balls, at each target the round can draw.
void BM_GetBingoNumber2(benchmark::State& state) {
    HeadlessRuntime headless;
    const int cardCount = static_cast<int>(state.range(0));
    const int target = static_cast<int>(state.range(1));
    Table table;
    table.Deal(cardCount);
    long long n = 0;
    for (auto _ : state) {
        auto balls = table.GetBingoNumber2(target);
        benchmark::DoNotOptimize(balls.data());
        if (++n % kPlansPerDeal == 0) {
            state.PauseTiming();
            table.Deal(cardCount);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_GetBingoNumber2)
    ->ArgsProduct({{4}, {0, 1, 2, 3, 4}})
    ->ArgsProduct({{1}, {0, 1, 2}})
    ->ArgNames({"cards", "target"})
    ->Unit(benchmark::kMicrosecond);

// Single plans timed one by one: the median, the slowest tenth (p90) and the mean attempts. A negative
// target runs every target 0..4 in turn.
void BM_GetBingoNumber2_PerCall(benchmark::State& state) {
    HeadlessRuntime headless;
    const int cardCount = static_cast<int>(state.range(0));
    const int fixedTarget = static_cast<int>(state.range(1));
    Table table;
    std::vector<double> micros;
    micros.reserve(1 << 20);
    long long attempts = 0;
    int n = 0;
    for (auto _ : state) {
        if (n % kPlansPerDeal == 0) table.Deal(cardCount);
        const int target = fixedTarget < 0 ? n % 5 : fixedTarget;
        const auto t0 = std::chrono::steady_clock::now();
        auto balls = table.GetBingoNumber2(target);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(balls.data());
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        attempts += table.plan.lastPlan().attempts;
        ++n;
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p90_us"] = micros[micros.size() * 9 / 10];
    state.counters["attempts"] = static_cast<double>(attempts) / static_cast<double>(n);
}
BENCHMARK(BM_GetBingoNumber2_PerCall)
    ->ArgsProduct({{4}, {-1, 0, 1, 2, 3, 4}})
    ->ArgsProduct({{1}, {0, 1, 2}})
    ->ArgNames({"cards", "target"})
    ->Unit(benchmark::kMicrosecond);
}  // namespace
BENCHMARK_MAIN();
