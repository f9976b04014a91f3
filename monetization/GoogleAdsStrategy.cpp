/*
 * Carries out the ad manager's requests through GoogleAdMobController and starts the ChartBoost
 * controller passively. For an interstitial it holds one close callback from ShowInterAd until
 * OnInsterCloseEvent, which the controller's close event triggers. Rewarded videos pass straight
 * through, with the reward delayed by the scheduler.
 */
#include "monetization/GoogleAdsStrategy.h"

#include "core/SchudleManger.h"
#include "engine/platform/BuildSettings.h"
#include "monetization/ChartBoostSdkCtrl.h"
#include "monetization/GoogleAdMobController.h"

void GoogleAdsStrategy::Init() {
    using eng::platform::BuildSetting;
    ChartBoostSdkCtrl::instance()->init(BuildSetting("chartboost_app_id"), BuildSetting("chartboost_signature"), true);
    GoogleAdMobController::instance()->Init(BuildSetting("admob_interstitial_unit_id"),
                                            BuildSetting("admob_rewarded_unit_id"), true);
    // The controller keeps this handler, so a weak pointer avoids it holding the strategy alive; a
    // close arriving after the strategy is gone is ignored.
    std::weak_ptr<GoogleAdsStrategy> weak = weak_from_this();
    GoogleAdMobController::instance()->OnAdClosedEvent = [weak] {
        if (auto self = weak.lock()) self->OnInsterCloseEvent();
    };
}

bool GoogleAdsStrategy::ForLoadingInster() { return GoogleAdMobController::instance()->currentIntersIsLoadOk(); }
bool GoogleAdsStrategy::InterAdIsLoad() { return GoogleAdMobController::instance()->currentIntersIsLoadOk(); }
void GoogleAdsStrategy::LoadInterAd() { GoogleAdMobController::instance()->RequestInterstitial(); }

void GoogleAdsStrategy::ShowInterAd(const eng::Action<>& onInsterClose) {
    onCloseInsterAds = onInsterClose;
    // If the ad is no longer ready, the close is reported at once, so the waiting sequence ends
    // without the safety timer.
    if (GoogleAdMobController::instance()->currentIntersIsLoadOk()) GoogleAdMobController::instance()->ShowInterstitialAd();
    else OnInsterCloseEvent();
}

void GoogleAdsStrategy::OnInsterCloseEvent() {
    // Taken out and cleared before the call, so a repeated close event cannot run it again, and a
    // new ShowInterAd made inside it keeps the callback it stores.
    eng::Action<> action = onCloseInsterAds;
    onCloseInsterAds = nullptr;
    action();
}

bool GoogleAdsStrategy::VideoAdIsLoadOk() { return GoogleAdMobController::instance()->currentVidoAdIsLoadOk(); }

void GoogleAdsStrategy::LoadVideoAD(const eng::Action<>& callback) {
    GoogleAdMobController::instance()->LoadRewardedAd();
    // Runs as soon as the load is requested, so it does not mean a video is ready; VideoAdIsLoadOk
    // tells that.
    callback();
}

void GoogleAdsStrategy::PlayVideoAD(const eng::Action<bool>& callBack) {
    // With no video ready the callback is not called, so callers should check VideoAdIsLoadOk
    // first.
    if (!GoogleAdMobController::instance()->currentVidoAdIsLoadOk()) return;
    GoogleAdMobController::instance()->ShowRewardedAd([callBack](bool isOk) {
        if (!isOk) return;
        // The reward reaches the game from the scheduler, on the frame loop, a moment after the network's event.
        SchudleManger::instance()->MustExecuteSchudle([callBack] { callBack(true); }, 0.5f);
    });
}
