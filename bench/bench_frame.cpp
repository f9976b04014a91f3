#include <benchmark/benchmark.h>

#include <string>

#include "app/GameApp.h"
#include "app/SpeedRoundPlay.h"
#include "bingo/BingoGameUiCtrl.h"
#include "engine/AudioBackend.h"
#include "engine/Json.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/ui/Text.h"

namespace {
using eng::Json;

Json Rect(float x, float y, float w, float h) { return {{"pos", {x, y}}, {"size", {w, h}}}; }

Json Label(const std::string& name, const std::string& text, float size, const char* color = "#ffffff") {
    return {{"name", name},
            {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}}},
            {"text", {{"text", text}, {"fontSize", size}, {"color", color}}}};
}

// A round screen of about 200 nodes: gradient background, top bar with counters, three cards of 25 cells
// with their B I N G O headers, a rack of five balls, a power bar and two buttons.
Json RoundScreen() {
    Json kids = Json::array();
    Json bar = {{"name", "TopBar"}, {"rect", Rect(0, 340, 1334, 70)}, {"image", {{"color", "#13235f"}}}};
    bar["children"] = Json::array();
    for (int i = 0; i < 2; ++i) {
        Json icon = {{"name", "Icon" + std::to_string(i)},
                     {"rect", Rect(-500.f + 400 * i, 0, 50, 50)},
                     {"image", {{"shape", "circle"}, {"color", i ? "#27e0ff" : "#ffd23f"}}}};
        Json count = {{"name", "Count" + std::to_string(i)}, {"rect", Rect(-380.f + 400 * i, 0, 180, 50)},
                      {"text", {{"text", i ? "1,250" : "12,345,000"}, {"fontSize", 30}}}};
        bar["children"].push_back(icon);
        bar["children"].push_back(count);
    }
    kids.push_back(bar);
    const char* heads[] = {"#e53935", "#fdd835", "#43a047", "#4dd0e1", "#d81b60"};
    const char* letters[] = {"B", "I", "N", "G", "O"};
    for (int c = 0; c < 3; ++c) {
        Json card = {{"name", "Card" + std::to_string(c)},
                     {"rect", Rect(-420.f + 330 * c, -30, 300, 360)},
                     {"image", {{"shape", "rounded"}, {"radius", 24}, {"color", "#ffffff"}}}};
        card["children"] = Json::array();
        for (int h = 0; h < 5; ++h) {
            Json head = {{"name", std::string(letters[h])},
                         {"rect", Rect(-120.f + 60 * h, 150, 56, 50)},
                         {"image", {{"shape", "rounded"}, {"radius", 10}, {"color", heads[h]}}}};
            head["children"] = {Label("L", letters[h], 36)};
            card["children"].push_back(head);
        }
        for (int v = 0; v < 5; ++v)
            for (int h = 0; h < 5; ++h) {
                int number = 15 * h + 1 + (v * 3 + c) % 15;
                Json cell = {{"name", "Cell" + std::to_string(h) + std::to_string(v)},
                             {"rect", Rect(-120.f + 60 * h, 90.f - 58 * v, 54, 52)},
                             {"image", {{"shape", "rounded"}, {"radius", 8}, {"color", "#eef2ff"}}}};
                cell["children"] = {Label("N", std::to_string(number), 28, "#1b2a6b")};
                card["children"].push_back(cell);
            }
        kids.push_back(card);
    }
    for (int b = 0; b < 5; ++b) {
        Json ball = {{"name", "Ball" + std::to_string(b)},
                     {"rect", Rect(-560.f + 80 * b, 250, 70, 70)},
                     {"image", {{"shape", "circle"}, {"color", heads[b]}, {"outline", {{"color", "#ffffff"}, {"width", 3}}}}}};
        ball["children"] = {Label("N", std::to_string(5 + 15 * b), 30)};
        kids.push_back(ball);
    }
    Json power = {{"name", "Power"}, {"rect", Rect(450, 250, 300, 30)}, {"image", {{"color", "#333a66"}}}};
    power["children"] = {{{"name", "Fill"},
                          {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}}},
                          {"image", {{"color", "#3ccf4e"}, {"fillMethod", "horizontal"}, {"fillAmount", 0.6}}}}};
    kids.push_back(power);
    for (int i = 0; i < 2; ++i) {
        Json button = {{"name", i ? "Menu" : "End"},
                       {"rect", Rect(-200.f + 400 * i, -320, 240, 80)},
                       {"button", Json::object()},
                       {"animator", {{"preset", "pulse"}}},
                       {"image", {{"shape", "rounded"}, {"radius", 40},
                                  {"gradient", {{"from", "#7ee86b"}, {"to", "#2fa52a"}}}}}};
        button["children"] = {Label("L", i ? "MENU" : "END", 40)};
        kids.push_back(button);
    }
    return {{"name", "Canvas"},
            {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}}},
            {"image", {{"gradient", {{"from", "#2a5cff"}, {"to", "#0a1a60"}}}}},
            {"children", kids}};
}

// One timed frame. Kept out of line so that a profiler can be told to look at the timed frames only
// (valgrind --tool=callgrind --toggle-collect='*TimedFrame*').
[[gnu::noinline]] void TimedFrame(eng::Runtime& rt, eng::HeadlessRenderer& r) {
    rt.Tick(1.0 / 30);
    r.Render(rt);
}

int CountNodes(const eng::Node* n) {
    int c = 1;
    for (auto& k : n->children()) c += CountNodes(k.get());
    return c;
}

// The renderer as the game has it (redrawing only what changed since the last frame), or drawing every
// frame whole: the cost of a frame in which everything changed.
eng::Renderer::Options Drawing(bool wholeFrames) {
    eng::Renderer::Options o;
    o.redrawChangedOnly = !wholeFrames;
    return o;
}

// One frame of a round: the runtime's tick (updates, animators, tweens, UI events) and a software render
// at 1334 x 750. One counter text changes every frame, as a money counter does.
void FrameTickAndRender(benchmark::State& state, bool wholeFrames) {
    eng::Runtime rt;
    eng::Runtime::Scope scope(rt);
    rt.echoLog = false;
    eng::Node* screen = eng::Instantiate(RoundScreen(), nullptr);
    auto* counter = screen->Find("TopBar/Count0")->GetComponent<eng::Text>();
    eng::HeadlessRenderer r(Drawing(wholeFrames));
    for (int i = 0; i < 3; ++i) {  // warm the caches, as any frame after the first
        rt.Tick(1.0 / 30);
        r.Render(rt);
    }
    int n = 0;
    for (auto _ : state) {
        counter->text = std::to_string(12345000 + (++n));
        TimedFrame(rt, r);
    }
    state.counters["nodes"] = CountNodes(screen);
    // How the last frame was drawn: by our own pixel loops, through SDL, and whether the clear was skipped.
    state.counters["direct"] = r.renderer()->stats().directDraws;
    state.counters["sdl"] = r.renderer()->stats().sdlDraws;
    state.counters["clearSkipped"] = r.renderer()->stats().clearSkipped;
    state.counters["fill"] = r.renderer()->stats().fillPixels;
    state.counters["copy"] = r.renderer()->stats().copyPixels;
    state.counters["blend"] = r.renderer()->stats().blendPixels;
    state.counters["scaled"] = r.renderer()->stats().scaledPixels;
    state.counters["hidden"] = r.renderer()->stats().hiddenPixels;
    state.counters["redrawn"] = r.renderer()->stats().redrawnPixels;
}
void BM_FrameTickAndRender(benchmark::State& state) { FrameTickAndRender(state, false); }
void BM_FrameTickAndRenderWhole(benchmark::State& state) { FrameTickAndRender(state, true); }
BENCHMARK(BM_FrameTickAndRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameTickAndRenderWhole)->Unit(benchmark::kMillisecond);

// The same without the renderer: what the headless game pays per frame for this screen.
void BM_FrameTickOnly(benchmark::State& state) {
    eng::Runtime rt;
    eng::Runtime::Scope scope(rt);
    rt.echoLog = false;
    eng::Instantiate(RoundScreen(), nullptr);
    for (auto _ : state) rt.Tick(1.0 / 30);
}
BENCHMARK(BM_FrameTickOnly)->Unit(benchmark::kMicrosecond);

// Copying the ~200-node screen from its template (what opening a screen costs), destroyed untimed.
void BM_Instantiate200NodeTemplate(benchmark::State& state) {
    eng::Runtime rt;
    eng::Runtime::Scope scope(rt);
    rt.echoLog = false;
    Json tmpl = RoundScreen();
    int nodes = 0;
    for (auto _ : state) {
        eng::Node* n = eng::Instantiate(tmpl, nullptr);
        state.PauseTiming();
        nodes = CountNodes(n);
        eng::Destroy(n);
        rt.Tick(1.0 / 30);
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_Instantiate200NodeTemplate)->Unit(benchmark::kMicrosecond);

// A four-card speed-bingo round on its real screen, 20 s into play; null (and the benchmark skipped) when
// it never starts.
BingoGameUiCtrl* FourCardSpeedRoundInPlay(eng::Runtime& rt, benchmark::State& state) {
    rt.echoLog = false;
    GameApp::RegisterGameComponents(rt);
    eng::InstallAudio(rt, /*useDevice=*/false);
    SpeedRoundPlay::Open(4);
    if (!SpeedRoundPlay::StepUntilPlaying(rt)) {
        state.SkipWithError("the round never started");
        return nullptr;
    }
    SpeedRoundPlay::PlayFor(rt, 20);
    return BingoGameUiCtrl::instance();
}

// A frame of the four-card speed-bingo round 20 s into play, on its real screen: the round's tick (clock,
// HUD, cards, tweens of the balls and daubs) and a software render. A ball is daubed every 18 frames,
// about as fast as a player taps, and the clock is held mid-round so the round never ends under the loop.
void SpeedRoundFourCardsFrame(benchmark::State& state, bool wholeFrames) {
    eng::Runtime rt;
    eng::Runtime::Scope scope(rt);
    BingoGameUiCtrl* round = FourCardSpeedRoundInPlay(rt, state);
    if (!round) return;
    const float used = round->m_GameUseTime;
    eng::HeadlessRenderer r(Drawing(wholeFrames));
    for (int i = 0; i < 3; ++i) {
        rt.Tick(1.0 / 30);
        r.Render(rt);
    }
    int n = 0;
    long rasters = 0;  // shapes and texts drawn anew, per frame
    long redrawn = 0;  // pixels drawn again, per frame
    for (auto _ : state) {
        round->m_GameUseTime = used;
        if (++n % 18 == 0 && !SpeedRoundPlay::DaubCurrentBall(*round) && round->CheckCanChangeNumber())
            round->OnClickNetBallBtn();
        TimedFrame(rt, r);
        rasters += r.renderer()->stats().shapeRasters + r.renderer()->stats().textRasters;
        redrawn += r.renderer()->stats().redrawnPixels;
    }
    int nodes = 0;
    for (auto& root : rt.roots()) nodes += CountNodes(root.get());
    state.counters["nodes"] = nodes;
    state.counters["fill"] = r.renderer()->stats().fillPixels;
    state.counters["copy"] = r.renderer()->stats().copyPixels;
    state.counters["blend"] = r.renderer()->stats().blendPixels;
    state.counters["scaled"] = r.renderer()->stats().scaledPixels;
    state.counters["hidden"] = r.renderer()->stats().hiddenPixels;
    state.counters["rasters"] = rasters / static_cast<double>(n);
    state.counters["redrawn"] = redrawn / static_cast<double>(n);
    state.counters["direct"] = r.renderer()->stats().directDraws;
    state.counters["sdl"] = r.renderer()->stats().sdlDraws;
}
void BM_SpeedRoundFourCardsFrame(benchmark::State& state) { SpeedRoundFourCardsFrame(state, false); }
void BM_SpeedRoundFourCardsFrameWhole(benchmark::State& state) { SpeedRoundFourCardsFrame(state, true); }
// A fixed count of frames: 40 balls daubed, so the cards never fill and end the round under the loop.
BENCHMARK(BM_SpeedRoundFourCardsFrame)->Unit(benchmark::kMillisecond)->Iterations(720);
BENCHMARK(BM_SpeedRoundFourCardsFrameWhole)->Unit(benchmark::kMillisecond)->Iterations(720);

// The same round without the renderer: what a headless round (tests, bots) pays per frame.
void BM_SpeedRoundFourCardsTick(benchmark::State& state) {
    eng::Runtime rt;
    eng::Runtime::Scope scope(rt);
    BingoGameUiCtrl* round = FourCardSpeedRoundInPlay(rt, state);
    if (!round) return;
    const float used = round->m_GameUseTime;
    int n = 0;
    for (auto _ : state) {
        round->m_GameUseTime = used;
        if (++n % 18 == 0 && !SpeedRoundPlay::DaubCurrentBall(*round) && round->CheckCanChangeNumber())
            round->OnClickNetBallBtn();
        rt.Tick(1.0 / 30);
    }
}
// The same fixed count of frames.
BENCHMARK(BM_SpeedRoundFourCardsTick)->Unit(benchmark::kMicrosecond)->Iterations(720);
}  // namespace

BENCHMARK_MAIN();
