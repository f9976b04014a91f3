#include "core/StartMain.h"

#include <SDL.h>

#include "core/GameModeSwitch.h"
#include "engine/Json.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/platform/Platform.h"

void StartMain::LoadProperties(const nlohmann::json& props) { clearData = eng::JsonBool(props, "clearData", false); }

void StartMain::SetAdsInit(std::function<void()> init) {
    eng::Runtime::Current().Statics<Statics>().adsInit = std::move(init);
}

void StartMain::Start() {
    eng::Runtime& rt = runtime();
    if (clearData) rt.prefs().DeleteAll();
    // Phones cap the frame rate at 30; the desktop keeps the loop's own pace.
    if (eng::platform::IsPhone()) rt.Statics<eng::FrameRate>().targetFps = 30;
    if (auto& initAds = rt.Statics<Statics>().adsInit) initAds();
    // Never dim or sleep while the game runs.
    if (!rt.options().headless) SDL_DisableScreenSaver();
    if (auto* modes = IGameModeSwitch::Get()) modes->OpenDating(nullptr);
}
