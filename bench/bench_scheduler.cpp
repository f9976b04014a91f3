#include <benchmark/benchmark.h>

#include "core/SchudleManger.h"
#include "engine/Runtime.h"

namespace {
struct Counter : eng::Component {
    int n = 0;
    void Hit() { ++n; }
};

// 10,000 one-shot callbacks, each its own key, scheduled then fired over the frames they fall due in.
void BM_TenThousandOneShots(benchmark::State& state) {
    eng::Runtime rt;
    eng::Runtime::Scope scope(rt);
    rt.echoLog = false;
    auto* s = SchudleManger::instance();
    auto* counter = rt.CreateRoot("screen")->AddComponent<Counter>();
    // Closures are keys of their own, so these are 10,000 separate entries.
    std::vector<eng::Action<>> actions;
    for (int i = 0; i < 10000; ++i) actions.emplace_back([counter] { counter->Hit(); });
    rt.Tick(1.0 / 30);
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) s->Schudle(actions[i], 0.001f * (i % 100));
        while (s->PendingCount() > 0) rt.Tick(1.0 / 30);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TenThousandOneShots)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
