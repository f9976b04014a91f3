#include <benchmark/benchmark.h>

#include "app/GameApp.h"
#include "app/VideoRoundPlay.h"
#include "bingo/BingoRoundLinks.h"
#include "bingo/PlayerDataMannager.h"
#include "core/UIManager.h"
#include "core/UIType.h"
#include "engine/Runtime.h"
#include "engine/render/HeadlessRenderer.h"
#include "videobingo/VdioBingoGameUICtrl.h"

namespace {
// A video round of four cards in play: counted down, the balls coming at the default speed, auto-daub on.
struct VideoRoundBench {
    eng::Runtime rt{[] {
        eng::Runtime::Options o;
        o.manualWallClock = true;
        o.seed = 3;
        return o;
    }()};
    eng::Runtime::Scope scope{rt};
    VideoRoundBench() {
        rt.echoLog = false;
        GameApp::RegisterGameComponents(rt);
        BingoRoundLinks::playSound() = nullptr;
        PlayerDataMannager::SetvdioBingoIsAutoSelectNumber(1);
        Restart();
    }
    // A fresh round, played until some balls are on the rack and some cells daubed.
    void Restart() {
        UIManager::instance()->Close(&UIType::VdioBingoMainGame);
        rt.Tick(VideoRoundPlay::kFrame);
        VideoRoundPlay::Open(4);
        VideoRoundPlay::StepUntilPlaying(rt);
        VideoRoundPlay::PlayFor(rt, 30, false);
    }
    // Still calling balls (a round ends after them; the frame of interest is the one during play).
    bool Playing() {
        VdioBingoGameUICtrl* round = VdioBingoGameUICtrl::instance();
        return round && !round->_isStartCalcTime && PlayerDataMannager::gameState() == GameState::PlayIng;
    }
};

// One frame of the four-card video round mid-play: the tick (calling, daubs, rack moves, tweens) and a
// software render at 1334 x 750, redrawing what changed (as the game does) or, "Whole", every pixel.
// The counters are per frame, averaged over the run (balls come, move and settle across the frames).
void VideoRoundFrame(benchmark::State& state, bool wholeFrames) {
    VideoRoundBench b;
    eng::Renderer::Options drawing;
    drawing.redrawChangedOnly = !wholeFrames;
    eng::HeadlessRenderer r(drawing);
    double nodes = 0, fill = 0, copy = 0, blend = 0, scaled = 0, redrawn = 0, sdl = 0;
    for (auto _ : state) {
        if (!b.Playing()) {
            state.PauseTiming();
            b.Restart();
            state.ResumeTiming();
        }
        b.rt.Tick(VideoRoundPlay::kFrame);
        VideoRoundPlay::DismissPopups(b.rt);
        r.Render(b.rt);
        const auto& st = r.renderer()->stats();
        nodes += st.nodes, fill += st.fillPixels, copy += st.copyPixels, blend += st.blendPixels;
        scaled += st.scaledPixels, redrawn += st.redrawnPixels, sdl += st.sdlDraws;
    }
    const auto avg = benchmark::Counter::kAvgIterations;
    state.counters["nodes"] = benchmark::Counter(nodes, avg);
    state.counters["fill"] = benchmark::Counter(fill, avg);
    state.counters["copy"] = benchmark::Counter(copy, avg);
    state.counters["blend"] = benchmark::Counter(blend, avg);
    state.counters["scaled"] = benchmark::Counter(scaled, avg);
    state.counters["redrawn"] = benchmark::Counter(redrawn, avg);
    state.counters["sdl"] = benchmark::Counter(sdl, avg);
}
void BM_VideoRoundFrameFourCards(benchmark::State& state) { VideoRoundFrame(state, false); }
void BM_VideoRoundFrameFourCardsWhole(benchmark::State& state) { VideoRoundFrame(state, true); }
BENCHMARK(BM_VideoRoundFrameFourCards)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VideoRoundFrameFourCardsWhole)->Unit(benchmark::kMillisecond);

// The same without drawing: what a headless round (the simulator's screen mode) pays per frame.
void BM_VideoRoundTickFourCards(benchmark::State& state) {
    VideoRoundBench b;
    for (auto _ : state) {
        if (!b.Playing()) {
            state.PauseTiming();
            b.Restart();
            state.ResumeTiming();
        }
        b.rt.Tick(VideoRoundPlay::kFrame);
        VideoRoundPlay::DismissPopups(b.rt);
    }
}
BENCHMARK(BM_VideoRoundTickFourCards)->Unit(benchmark::kMicrosecond);
}  // namespace
