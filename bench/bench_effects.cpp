#include <benchmark/benchmark.h>

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "widgets/ColorAnimation.h"

namespace {
// One frame of a screen with 1,000 running colour and opacity tweens (half each, all looping, so none
// ends during the measurement): the whole frame, from the clock step to the end-of-frame cleanup.
void BM_ThousandTweensOneFrame(benchmark::State& state) {
    eng::Runtime rt;
    eng::Runtime::Scope scope(rt);
    rt.echoLog = false;
    eng::Node* screen = rt.CreateRoot("Canvas");
    for (int i = 0; i < 1000; ++i) {
        eng::Node* n = screen->CreateChild("fx");
        n->AddComponent<eng::Image>();
        if (i % 2) {
            n->AddComponent<eng::CanvasGroup>();
            ColorAnimation::OnlyCanvasGroup(n, 0.2f, 0.75f, ColorAnimation::LoopType::PingPong);
        } else {
            ColorAnimation::ColorTo(n, {1, 0.5f, 0, 1}, 0.5f, ColorAnimation::LoopType::Reset);
        }
    }
    for (int i = 0; i < 3; ++i) rt.Tick(1.0 / 60);
    for (auto _ : state) rt.Tick(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandTweensOneFrame)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
