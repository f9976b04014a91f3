/*
 * Wraps a second ad source with one interstitial and one rewarded video, both created with appId
 * as their ad unit. In active mode init starts the network, and its completion sets
 * sdkInitialised_ and loads both ads. Video events then set the flags and call the stored load and
 * play callbacks.
 */
#include "monetization/ChartBoostSdkCtrl.h"

#include "engine/Log.h"
#include "monetization/HouseAdNetwork.h"

void ChartBoostSdkCtrl::init(const std::string& id, const std::string& sig, bool isAdser) {
    appId = id;
    signatrue = sig;
    eng::Log("Init Id: " + appId);
    sdkStarted_ = true;  // auto-caching stays off: nothing is fetched unless asked for
    passive_ = isAdser;
    // Passive mode stops here with sdkInitialised_ still false, so CheckSDKIsInit fails and the
    // load and show methods return early.
    if (isAdser) return;
    eng::Log("init chartboost finish");
    eng::Ref<ChartBoostSdkCtrl> self(this);
    HouseAdNetwork::For(runtime())->Initialize([self] {
        if (!self) return;
        // Has to be set before the two loads, which check it.
        self->sdkInitialised_ = true;
        self->LoadInterstitialAd();
        self->LoadVideoAd(nullptr);
    });
}

void ChartBoostSdkCtrl::LoadInterstitialAd() {
    // An interstitial that is already loaded is kept rather than replaced.
    if (!CheckSDKIsInit() || InterstitialAdIsLoad()) return;
    eng::Log("load chartBoost interstitialAd");
    interstitial_ = HouseAdNetwork::For(runtime())->CreateInterstitial(appId);
    eng::Ref<ChartBoostSdkCtrl> self(this);
    interstitial_->onClosed = [self] {
        if (self) self->DidCloseInsterAds();
    };
    interstitial_->Load();
}

void ChartBoostSdkCtrl::ShowInterstitialAd() {
    if (!InterstitialAdIsLoad()) return;
    eng::Log("Show chartBoost interstitialAd");
    interstitial_->Show();
}

void ChartBoostSdkCtrl::LoadVideoAd(const eng::Action<bool>& callback) {
    // Stored before the check, so even a call that returns early replaces the previous callback.
    _loadVideoCallback = callback;
    if (!CheckSDKIsInit() || (video_ && video_->IsLoaded())) return;
    _videoAdIsLoadOk = false;
    video_ = HouseAdNetwork::For(runtime())->CreateRewarded(appId);
    eng::Ref<ChartBoostSdkCtrl> self(this);
    video_->onLoaded = [self] {
        if (self) self->OnCacheRewardedVideo();
    };
    video_->onFailedToLoad = [self](const std::string&) {
        if (self) self->OnFailToLoadRewardedVideo();
    };
    video_->onUserEarnedReward = [self] {
        if (self) self->OnCompleteRewardedVideo();
    };
    video_->onClosed = [self] {
        if (self) self->OnCloseRewardVideo();
    };
    eng::Log("load chartBoost videoAd");
    video_->Load();
}

void ChartBoostSdkCtrl::ShowVideoAd(const eng::Action<bool>& playCallback) {
    if (!CheckSDKIsInit() || !video_) return;
    _playVideoCallback = playCallback;
    _videoAdIsLoadOk = false;
    // Reset for each showing, so the close reports this video only: true if the reward event came
    // first, false if the player closed it without one.
    _hasVideoReward = false;
    video_->Show();
}

void ChartBoostSdkCtrl::OnCacheRewardedVideo() {
    _videoAdIsLoadOk = true;
    eng::Log("have a video Load success");
    _loadVideoCallback(true);
}

void ChartBoostSdkCtrl::OnFailToLoadRewardedVideo() { _loadVideoCallback(false); }
