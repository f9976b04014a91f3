// Feeds arbitrary bytes to the template builder the way a screen file reaches it: parse with the caps,
// build a live node tree with the game's controllers registered, run a few frames, draw it, destroy it.
// Nothing may crash, hang, throw or trip the sanitizers, whatever numbers or shapes the file holds.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/GameApp.h"
#include "engine/Json.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/render/HeadlessRenderer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto j = eng::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!j) return 0;
    eng::Runtime::Options ro;
    ro.prefsPath = "";         // a plain table: no database per input
    ro.loadResources = false;  // no assets: pictures and nested screens are simply missing
    ro.manualWallClock = true;
    eng::Runtime rt(ro);
    eng::Runtime::Scope scope(rt);
    rt.echoLog = false;
    GameApp::RegisterGameComponents(rt);
    eng::Node* top = eng::Instantiate(*j, nullptr);
    for (int i = 0; i < 3; ++i) rt.Tick(1.0 / 30);
    {
        // A small surface keeps each input fast; the geometry still goes through every drawing path.
        static eng::HeadlessRenderer shot({}, 334, 188);
        if (shot.ok()) shot.Render(rt);
    }
    if (top) eng::Destroy(top);
    rt.Tick(1.0 / 30);
    return 0;
}
