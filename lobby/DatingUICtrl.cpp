/*
 * Runs the lobby from entry to exit. Start either hands StartWork to the loading screen as its
 * finish callback, or fades the lobby in and calls StartWork directly. StartWork subscribes
 * OpenQuit to the back key, and OnDestroy unsubscribes it. The instance slot and the loading flag
 * live in the runtime's statics, so they outlast one lobby object.
 */
#include "lobby/DatingUICtrl.h"

#include <SDL.h>

#include <string>

#include "core/GamePlayPosManager.h"
#include "core/SoundManager.h"
#include "core/UIManager.h"
#include "core/UIType.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Tween.h"
#include "lobby/DatingCenter.h"
#include "lobby/LoadUICtrl.h"
#include "monetization/AdsSuperManager.h"
#include "monetization/VesperInAppPurchManager.h"
#include "profile/PlayerGlobalData.h"
#include "profile/TopBarCtrl.h"

namespace {
bool OnPhone() {
    const char* p = SDL_GetPlatform();
    std::string platform = p ? p : "";
    return platform == "Android" || platform == "iOS";
}
}  // namespace

DatingUICtrl* DatingUICtrl::instance() { return eng::Runtime::Current().Statics<Statics>().instance.Get(); }
bool& DatingUICtrl::isShowLoadUI() { return eng::Runtime::Current().Statics<Statics>().isShowLoadUI; }

void DatingUICtrl::Awake() {
    eng::Runtime::Current().Statics<Statics>().instance.Reset(this);
    // Written only while empty, so later visits keep the first recorded time.
    if (PlayerGlobalData::playerInstallAppTime().empty())
        PlayerGlobalData::SetplayerInstallAppTime(PlayerGlobalData::NowTicksText());
    GamePlayPosManager::instance()->canUseEscapeBack = true;
}

void DatingUICtrl::Start() {
    AdsSuperManager::instance()->LoadVideoAD(nullptr);
    SoundManager::instance()->PlayBingoSound(SoundType::background, true);
    if (auto* bar = node()->GetComponentInChildren<TopBarCtrl>(true)) bar->SettopBarType(TopBarType::Dating);
    if (isShowLoadUI()) {
        // Cleared before loading starts, so the next lobby takes the fade branch and leaves
        // playTimes alone.
        isShowLoadUI() = false;
        PlayerGlobalData::SetplayTimes(PlayerGlobalData::playTimes() + 1);
        // Polled by the loading screen until it first returns true, which shortens the rest of the
        // wait: ads are bought off, or an interstitial is ready.
        auto hurry = [] {
            return PlayerGlobalData::playerBuyRemoveAd() != 0 || AdsSuperManager::instance()->FixForLoadingInster();
        };
        LoadUICtrl::ShowLoading(OnPhone() ? kLoadingTimeMobile : kLoadingTimeDesktop, hurry,
                                eng::Action<>::Of(this, &DatingUICtrl::StartWork));
    } else {
        auto* group = node()->GetComponent<eng::CanvasGroup>();
        if (!group) group = node()->AddComponent<eng::CanvasGroup>();
        group->alpha = 0;
        eng::Tween::Fade(node(), 1, kFadeInTime);
        StartWork();
    }
    VesperInAppPurchManager::instance()->Init();
}

void DatingUICtrl::StartWork() {
    // Keeps a second call from adding OpenQuit to the event twice.
    if (startWorkDone_) return;
    startWorkDone_ = true;
    GamePlayPosManager::instance()->onAnglePress.Add(eng::Action<>::Of(this, &DatingUICtrl::OpenQuit));
}

void DatingUICtrl::OnDestroy() {
    if (auto* pos = GamePlayPosManager::existing())
        pos->onAnglePress.Remove(eng::Action<>::Of(this, &DatingUICtrl::OpenQuit));
    auto& slot = eng::Runtime::Current().Statics<Statics>().instance;
    // A newer lobby may already have registered itself; its entry is kept, and only this object's
    // own or an empty one is reset.
    if (slot.Get() == this || !slot) slot.Reset(nullptr);
}

void DatingUICtrl::OpenQuit() {
    // A screen over the lobby (the bet screen, the summary) answers the back key itself.
    if (!UIManager::instance()->IsFrontUI(&UIType::Dating2UI)) return;
    UIManager::instance()->OpenUI(&UIType::QuitUI);
}

void DatingUICtrl::StartGuide(int) {
    if (auto* c = DatingCenter::instance()) c->canChangePage = false;
}

void DatingUICtrl::EndGuide(int index) {
    // Only -1 unlocks paging again; 1 opens level 1 and leaves paging as it is, and other values
    // do nothing.
    if (index == -1) {
        if (auto* c = DatingCenter::instance()) c->canChangePage = true;
    } else if (index == 1) {
        if (auto* c = DatingCenter::instance()) c->OpenLevel(1);
    }
}
