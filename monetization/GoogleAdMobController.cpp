/*
 * Holds the current interstitial and rewarded video and connects their events to the rest of the
 * ad code. Init stores the unit ids and, once the network is up, requests one of each.
 * Interstitial endings are raised through OnAdClosedEvent, while a rewarded video answers through
 * the callback given to ShowRewardedAd. Handlers capture a Ref to the controller and test it,
 * because an event can arrive after the controller is gone.
 */
#include "monetization/GoogleAdMobController.h"

#include "engine/Log.h"
#include "monetization/HouseAdNetwork.h"

IAdNetwork* GoogleAdMobController::network() { return HouseAdNetwork::For(runtime()); }

void GoogleAdMobController::AdLog(const std::string& line) const {
    if (openLog) eng::Log(line);
}

void GoogleAdMobController::Init(const std::string& idInters, const std::string& idVideo, bool log) {
    interstitialAdUnitId = idInters;
    rewardedAdAdUnitId = idVideo;
    openLog = log;
    eng::Ref<GoogleAdMobController> self(this);
    network()->Initialize([self] {
        if (!self) return;
        eng::Log("Admob Init Back....");
        // Waits for the network's completion, so neither ad is created before the SDK has started.
        self->RequestInterstitial();
        self->LoadRewardedAd();
    });
}

void GoogleAdMobController::RequestInterstitial() {
    // The old ad is dropped whatever its state, even if loaded, so callers who want to keep a
    // ready one must check first, as AdsSuperManager::LoadInterAd does.
    DestroyInterstitialAd();
    interstitialAd = network()->CreateInterstitial(interstitialAdUnitId);
    eng::Ref<GoogleAdMobController> self(this);
    interstitialAd->onLoaded = [self] {
        if (self) self->AdLog("google 插页加载成功");
    };
    interstitialAd->onFailedToLoad = [self](const std::string& error) {
        if (self) self->AdLog("google 插页加载失败" + error);
    };
    interstitialAd->onOpening = [] {};
    interstitialAd->onClosed = [self] {
        if (self) self->OnAdClosedEvent();
    };
    // An ad that cannot be shown is as gone as a closed one; whoever waits for the close must hear of it.
    interstitialAd->onFailedToShow = [self](const std::string& error) {
        if (!self) return;
        self->AdLog("google 插页展示失败" + error);
        self->OnAdClosedEvent();
    };
    // Load comes after the handlers are set, so an early result is not missed. The same order
    // holds for the rewarded video.
    interstitialAd->Load();
}

void GoogleAdMobController::ShowInterstitialAd() {
    if (interstitialAd) interstitialAd->Show();
}

void GoogleAdMobController::DestroyInterstitialAd() {
    if (!interstitialAd) return;
    interstitialAd->Destroy();
    interstitialAd.reset();
}

void GoogleAdMobController::LoadRewardedAd() {
    // A ready video is kept. One that is still loading, failed or already used is destroyed and
    // replaced by a fresh request.
    if (currentVidoAdIsLoadOk()) return;
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd = network()->CreateRewarded(rewardedAdAdUnitId);
    AdLog("google 视频开始加载 ");
    eng::Ref<GoogleAdMobController> self(this);
    rewardedAd->onLoaded = [self] {
        if (self) self->RewardedAd_OnAdLoaded();
    };
    rewardedAd->onFailedToLoad = [self](const std::string& error) {
        if (self) self->RewardedAd_OnAdFailedToLoad(error);
    };
    rewardedAd->onOpening = [self] {
        if (self) self->RewardedAd_OnAdOpening();
    };
    rewardedAd->onFailedToShow = [self](const std::string& error) {
        if (self) self->RewardedAd_OnAdFailedToShow(error);
    };
    rewardedAd->onClosed = [self] {
        if (self) self->RewardedAd_OnAdClosed();
    };
    rewardedAd->onUserEarnedReward = [self] {
        if (self) self->RewardedAd_OnUserEarnedReward();
    };
    rewardedAd->Load();
}

void GoogleAdMobController::ShowRewardedAd(const eng::Action<bool>& callback) {
    // With no video ready the callback is neither stored nor called, and the one from an earlier
    // showing stays in place.
    if (!currentVidoAdIsLoadOk()) return;
    m_CurrentWatchVidoCallback = callback;
    rewardedAd->Show();
}

void GoogleAdMobController::RewardedAd_OnUserEarnedReward() {
    // Only an earned reward reaches the callback, always as true; closing the video early or
    // failing to show it does not call it.
    if (m_CurrentWatchVidoCallback) m_CurrentWatchVidoCallback(true);
}
void GoogleAdMobController::RewardedAd_OnAdFailedToLoad(const std::string& error) {
    AdLog("google 视频加载失败:" + error);
}
void GoogleAdMobController::RewardedAd_OnAdLoaded() { AdLog("google 视频加载成功:"); }
