/*
 * Builds a runtime without a window or sound device, makes it current and moves it on by fixed
 * frames, so that the test alone decides when time passes. Stepping and tapping both end in
 * Runtime::Tick, and taps go through the input queue as pointer events.
 */
#include "tests/support/Harness.h"

#include "app/GameApp.h"
#include "engine/AudioBackend.h"
#include "engine/render/HeadlessRenderer.h"

namespace test {
using namespace eng;

Harness::Harness(Options o) {
    Runtime::Options ro;
    ro.prefsPath = o.prefsPath;
    ro.seed = o.seed;
    ro.headless = true;
    ro.manualWallClock = true;
    ro.steppedLoads = true;
    ro.assetsRoot = o.assetsRoot;
    rt_ = std::make_unique<Runtime>(ro);
    rt_->echoLog = false;
    scope_ = std::make_unique<Runtime::Scope>(*rt_);
    GameApp::RegisterGameComponents(*rt_);
    eng::InstallAudio(*rt_, /*useDevice=*/false);
    if (o.startGame) {
        GameApp::BuildStartScene(*rt_);
        Frames(2);
    }
}

Harness::~Harness() {
    // The scope first, so it never restores a runtime that is already gone.
    scope_.reset();
    rt_.reset();
}

void Harness::Step(double seconds) {
    // The small allowance absorbs rounding in the summed frame times: Step(0.1) should take three
    // frames, and a sum a hair under 0.1 would otherwise cost a fourth.
    double end = rt_->clock.time + seconds - 1e-9;
    do {
        rt_->Tick(kFrame);
    } while (rt_->clock.time < end);
}

void Harness::Frames(int n) {
    for (int i = 0; i < n; ++i) rt_->Tick(kFrame);
}

Node* Harness::Find(const std::string& path) const {
    auto slash = path.find('/');
    // Without a slash the whole path is the root's name, since substr up to npos takes everything.
    Node* root = rt_->FindRoot(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    return root->Find(path.substr(slash + 1));
}

void Harness::TapScreen(Vec2 s) {
    rt_->input.Queue(Input::EventType::PointerDown, s);
    // Press and release get a frame each, so they are never handled in the same tick.
    Frames(1);
    rt_->input.Queue(Input::EventType::PointerUp, s);
    Frames(1);
}

bool Harness::Tap(const std::string& path) {
    Node* n = Find(path);
    if (!n) return false;
    TapScreen(WorldToScreen(rt_->input, n->GetWorldPosition()));
    // True says that the node was found, not that it received the tap.
    return true;
}

void Harness::PressBack() {
    // Both events are only queued; the caller has to run a frame before they have an effect.
    rt_->input.Queue(Input::EventType::BackKeyDown);
    rt_->input.Queue(Input::EventType::BackKeyUp);
}

bool Harness::Screenshot(const std::string& file) {
    HeadlessRenderer shot;
    if (!shot.ok()) return false;
    shot.Render(*rt_);
    return shot.SavePng(file);
}

bool Harness::Logged(const std::string& fragment) const {
    for (auto& l : rt_->logLines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}
}  // namespace test
