#include "app/GameApp.h"

#include <SDL.h>

#include <filesystem>

#include "bingo/RaltoGird.h"
#include "core/StartMain.h"
#include "engine/Template.h"
#include "lobby/DatingPreviewCtrl.h"
#include "monetization/AdsSuperManager.h"
#include "monetization/TapjoyController.h"
#include "widgets/FixCountScorll.h"

namespace GameApp {

void RegisterGameComponents(eng::Runtime& rt) {
    auto& reg = rt.Statics<eng::ComponentRegistry>();
    reg.Register<StartMain>("StartMain");
    reg.Register<DatingPreviewCtrl>("DatingPreviewCtrl");
    reg.Register<RaltoGird>("RaltoGird");
    reg.Register<FixCountScorll>("FixCountScorll");
    reg.Register<TapjoyController>("TapjoyController");
    eng::Runtime::Scope scope(rt);
    StartMain::SetAdsInit([] { AdsSuperManager::instance()->Init(); });
}

void BuildStartScene(eng::Runtime& rt, bool clearData) {
    eng::Runtime::Scope scope(rt);
    eng::Node* canvas = rt.CreateRoot("Canvas");
    canvas->rect.sizeDelta = {eng::kCanvasWidth, eng::kCanvasHeight};
    eng::Node* root = canvas->CreateChild("UIRoot");
    root->rect.anchorMin = {0, 0};
    root->rect.anchorMax = {1, 1};
    root->rect.sizeDelta = {0, 0};
    auto* start = canvas->AddComponent<StartMain>();
    start->clearData = clearData;
    // Decides once per install whether the offer wall connects.
    canvas->AddComponent<TapjoyController>();
}

std::string PrefsPathFor(const std::string& dataDir) {
    std::string dir = dataDir;
    if (dir.empty()) {
        char* pref = SDL_GetPrefPath("Dabbly", "dabbly");
        dir = pref ? pref : ".";
        SDL_free(pref);
    }
    return (std::filesystem::path(dir) / "prefs.sqlite").string();
}
}  // namespace GameApp
