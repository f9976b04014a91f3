#include "app/AppModes.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/GameApp.h"
#include "core/UIManager.h"
#include "core/UIType.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace {
std::uint64_t SeedFor(const AppOptions& opt) {
    if (opt.seed != 0) return opt.seed;
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

std::unique_ptr<eng::Runtime> MakeRuntime(const AppOptions& opt, bool headless) {
    eng::Runtime::Options ro;
    ro.prefsPath = GameApp::PrefsPathFor(opt.dataDir);
    ro.seed = SeedFor(opt);
    ro.headless = headless;
    auto rt = std::make_unique<eng::Runtime>(ro);
    GameApp::RegisterGameComponents(*rt);
    return rt;
}

bool QuitRequested() {
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) return true;
    return false;
}
}  // namespace

int RunHeadless(const AppOptions& opt) {
    // Events only: SDL turns SIGINT/SIGTERM into a quit event for us.
    SDL_Init(SDL_INIT_EVENTS);
    auto rt = MakeRuntime(opt, true);
    eng::Runtime::Scope scope(*rt);
    GameApp::BuildStartScene(*rt);
    const double step = 1.0 / 30.0;
    while (opt.seconds < 0 || rt->clock.time + 1e-9 < opt.seconds) {
        rt->Tick(step);
        SDL_PumpEvents();
        if (QuitRequested()) break;
    }
    rt->prefs().Flush();
    eng::Log("headless: ran " + std::to_string(rt->clock.frameCount) + " frames");
    rt.reset();
    SDL_Quit();
    return 0;
}

int RunWindow(const AppOptions& opt) {
    eng::Log("window mode is not available in this build; running headless");
    return RunHeadless(opt);
}

int RunScreenshot(const AppOptions&, const std::string&, const std::string&) { return 1; }
