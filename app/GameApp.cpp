#include "app/GameApp.h"

#include <SDL.h>

#include <filesystem>

#include "bingo/RaltoGird.h"
#include "core/StartMain.h"
#include "engine/Template.h"
#include "bingo/BingYaZhuaCtrl.h"
#include "bingo/PlayerDataMannager.h"
#include "bingo/RaltoSumaryCtrl.h"
#include "lobby/DatingCenter.h"
#include "lobby/DatingUICtrl.h"
#include "lobby/GameTypeMannager.h"
#include "lobby/LoadUICtrl.h"
#include "profile/BottomController.h"
#include "profile/PlayerHeadPicUICtrl.h"
#include "profile/PlayerLeveUpUICtrl.h"
#include "profile/ShowRewardCoinUICtrl.h"
#include "profile/TopBarCtrl.h"
#include "widgets/TabsController.h"
#include "widgets/FixCountScorll.h"

namespace GameApp {

void RegisterGameComponents(eng::Runtime& rt) {
    auto& reg = rt.Statics<eng::ComponentRegistry>();
    reg.Register<StartMain>("StartMain");
    reg.Register<DatingUICtrl>("DatingUICtrl");
    reg.Register<BingYaZhuaCtrl>("BingYaZhuaCtrl");
    reg.Register<RaltoSumaryCtrl>("RaltoSumaryCtrl");
    reg.Register<PlayerLeveUpUICtrl>("PlayerLeveUpUICtrl");
    reg.Register<PlayerLevelShow>("PlayerLevelShow");
    reg.Register<ShowRewardCoinUICtrl>("ShowRewardCoinUICtrl");
    reg.Register<DatingCenter>("DatingCenter");
    reg.Register<LoadUICtrl>("LoadUICtrl");
    reg.Register<TopBarCtrl>("TopBarCtrl");
    reg.Register<BottomController>("BottomController");
    reg.Register<PlayerHeadPicUICtrl>("PlayerHeadPicUICtrl");
    reg.Register<TabsController>("TabsController");
    reg.Register<RaltoGird>("RaltoGird");
    reg.Register<FixCountScorll>("FixCountScorll");

    // Seams for the screens below the folders they need.
    eng::Runtime::Scope scope(rt);
    GameTypeMannager::InstallSwitch();
    TopBarCtrl::SetPowerCountSource([] { return PlayerDataMannager::GetAllToolsCount(); });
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
