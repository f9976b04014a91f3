/*
 * Prepares a runtime to play the game and lays out its first scene. Registration fills the
 * runtime's component registry, then hands lower-level screens callbacks into the ads, tool and
 * photo code, so those screens need not know it directly, and finally connects sound. Building the
 * scene then creates the canvas, its UI root and the start component; no frame is stepped here, so
 * the caller has to tick the runtime for the game to move. The save path is worked out separately,
 * because a runtime needs it before any of this can run.
 */
#include "app/GameApp.h"

#include <SDL.h>

#include <filesystem>

#include "bingo/BingoCountCtrl.h"
#include "bingo/BingoGameUiCtrl.h"
#include "bingo/BingoToolUiCtrl.h"
#include "bingo/RaltoGamePanelCtrl.h"
#include "bingo/RaltoGird.h"
#include "bingo/RaltoReadingUICtrl.h"
#include "bingo/SwinpCard.h"
#include "bingo/BingoRoundLinks.h"
#include "core/GapHintUI.h"
#include "core/MessageBoxCtrl.h"
#include "core/SoundManager.h"
#include "core/StartMain.h"
#include "engine/Template.h"
#include "bingo/BingYaZhuaCtrl.h"
#include "monetization/AdsSuperManager.h"
#include "monetization/TapjoyController.h"
#include "engine/ui/UiEvents.h"
#include "bingo/PlayerDataMannager.h"
#include "bridge/SDKManager.h"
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
#include "profile/PlayerGlobalData.h"
#include "widgets/CameraTest.h"
#include "widgets/CanvasScaler.h"
#include "widgets/CanvasTool.h"
#include "widgets/EffectComponents.h"
#include "videobingo/VdioBingoGameUICtrl.h"
#include "videobingo/VdioBingoReadingUICtrl.h"
#include "videobingo/VdioBingoSetUICtrl.h"
#include "videobingo/VdioBingoToolsUICtrl.h"
#include "widgets/TabsController.h"
#include "widgets/FixCountScorll.h"

namespace GameApp {

void RegisterGameComponents(eng::Runtime& rt) {
    // The registry belongs to this runtime, not to the process, so a second runtime needs its own
    // registration. The string, kept equal to the class name, is the key the type is found by.
    auto& reg = rt.Statics<eng::ComponentRegistry>();
    reg.Register<StartMain>("StartMain");
    reg.Register<BingoGameUiCtrl>("BingoGameUiCtrl");
    reg.Register<BingoToolUiCtrl>("BingoToolUiCtrl");
    reg.Register<RaltoReadingUICtrl>("RaltoReadingUICtrl");
    reg.Register<RaltoGamePanelCtrl>("RaltoGamePanelCtrl");
    reg.Register<SwinpCard>("SwinpCard");
    reg.Register<BingoCountCtrl>("BingoCountCtrl");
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
    reg.Register<TapjoyController>("TapjoyController");
    reg.Register<MessageBoxCtrl>("MessageBoxCtrl");
    reg.Register<GapHintUI>("GapHintUI");
    RegisterEffectComponents(reg);
    reg.Register<VdioBingoGameUICtrl>("VdioBingoGameUICtrl");
    reg.Register<VdioBingoToolsUICtrl>("VdioBingoToolsUICtrl");
    reg.Register<VdioBingoReadingUICtrl>("VdioBingoReadingUICtrl");
    reg.Register<VdioBingoSetUICtrl>("VdioBingoSetUICtrl");

    // Seams for the screens below the folders they need.
    eng::Runtime::Scope scope(rt);
    // The manager is looked up inside the callback, when the ads are started, and not while
    // components are still being registered.
    StartMain::SetAdsInit([] { AdsSuperManager::instance()->Init(); });
    GameTypeMannager::InstallSwitch();
    TopBarCtrl::SetPowerCountSource([] { return PlayerDataMannager::GetAllToolsCount(); });
    // The three callbacks are, in order: is a video ready, load one, and play one and report the
    // outcome through done. Swapping the first two would still look plausible here, so keep the
    // order in step with the receiving struct.
    BottomController::InstallRewardedVideo({[] { return AdsSuperManager::instance()->VideoAdIsLoadOk(); },
                                            [] { AdsSuperManager::instance()->LoadVideoAD(nullptr); },
                                            [](eng::Action<bool> done) { AdsSuperManager::instance()->PlayVideoAD(done); }});
    PlayerHeadPicUICtrl::InstallTakePhoto([](int type, const std::string& file, eng::Action<> written) {
        SDKManager::instance()->TakePhoto(type, file, written);
    });
    ConnectSound(rt);
}

void ConnectSound(eng::Runtime& rt) {
    eng::Runtime::Scope scope(rt);
    // Callbacks are handed over instead of values, so a switch or room changed later is seen the
    // next time one is called, with no need to connect again.
    SoundManager::InstallSettings({[] { return PlayerGlobalData::PlayerSetBackgroundMusic(); },
                                   [] { return PlayerGlobalData::PlayerSetSoundEffect(); },
                                   [] { return PlayerGlobalData::gameNowrRoomId(); }});
    // Every tap on a button clicks, once: the hook is one listener by identity, so connecting again
    // replaces it rather than adding a second click.
    static const eng::Action<eng::Selectable*> click(
        [](eng::Selectable*) { SoundManager::instance()->PlayBingoSound(SoundType::click); });
    eng::Event<eng::Selectable*>& taps = eng::UiEvents::Get(rt).onAnyClick;
    taps.Remove(click);
    taps.Add(click);
    // This is an assignment to a single slot, so connecting twice leaves one handler and a cell's
    // sound is not doubled.
    BingoRoundLinks::playSound() = [](std::string name) { SoundManager::instance()->PlayBingoSound(name); };
}

// Expects a runtime whose components are registered. The canvas starts at the reference size, and
// the fitting components added to it adapt that to the real screen.
void BuildStartScene(eng::Runtime& rt, bool clearData) {
    eng::Runtime::Scope scope(rt);
    eng::Node* canvas = rt.CreateRoot("Canvas");
    canvas->rect.sizeDelta = {eng::kCanvasWidth, eng::kCanvasHeight};
    // Fit to the screen's shape: the canvas matches it by width or height and the camera shows the
    // whole reference area.
    canvas->AddComponent<CanvasTool>();
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<CameraTest>();
    // Anchors at opposite corners with a zero size delta stretch the root over the whole canvas,
    // so it follows when the canvas is resized. Lookups elsewhere use the path Canvas/UIRoot, so
    // both names must stay.
    eng::Node* root = canvas->CreateChild("UIRoot");
    root->rect.anchorMin = {0, 0};
    root->rect.anchorMax = {1, 1};
    root->rect.sizeDelta = {0, 0};
    auto* start = canvas->AddComponent<StartMain>();
    // Set after the component has been added but before any frame runs, so it is in place by the
    // first tick; code running inside AddComponent would still see the default.
    start->clearData = clearData;
    // Decides once per install whether the offer wall connects.
    canvas->AddComponent<TapjoyController>();
}

// A given folder is used as it is and is not created here. For example, "save" gives
// "save/prefs.sqlite" where the slash is the separator.
std::string PrefsPathFor(const std::string& dataDir) {
    std::string dir = dataDir;
    if (dir.empty()) {
        // SDL allocates this string and the caller must release it, which is why it is copied into
        // dir first. On failure it is null: the current folder is used, and SDL_free accepts the
        // null.
        char* pref = SDL_GetPrefPath("Dabbly", "dabbly");
        dir = pref ? pref : ".";
        SDL_free(pref);
    }
    return (std::filesystem::path(dir) / "prefs.sqlite").string();
}
}  // namespace GameApp
