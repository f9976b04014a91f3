#pragma once
#include <memory>
#include <string>

#include "core/SingleObject.h"
#include "engine/Action.h"
#include "monetization/AdNetwork.h"

// The second ad network. The game starts it passively (isAdser true): it runs and shows nothing. The
// active mode caches and shows through the same desktop network as the main adapter.
class ChartBoostSdkCtrl : public SingleObject<ChartBoostSdkCtrl> {
public:
    void init(const std::string& appId, const std::string& signatrue, bool isAdser);
    bool InterstitialAdIsLoad() const { return CheckSDKIsInit() && interstitial_ && interstitial_->IsLoaded(); }
    bool VideoAdIsLoad() const { return CheckSDKIsInit() && _videoAdIsLoadOk; }
    bool CheckSDKIsInit() const { return sdkStarted_ && sdkInitialised_; }
    void LoadInterstitialAd();
    void ShowInterstitialAd();
    void LoadVideoAd(const eng::Action<bool>& callback);
    void ShowVideoAd(const eng::Action<bool>& playCallback);

    void DidCloseInsterAds() {}
    void OnCompleteRewardedVideo() { _hasVideoReward = true; }
    void OnCacheRewardedVideo();
    void OnFailToLoadRewardedVideo();
    void OnCloseRewardVideo() { _playVideoCallback(_hasVideoReward); }

    std::string appId;
    std::string signatrue;
    bool _videoAdIsLoadOk = false;
    bool _hasVideoReward = false;
    eng::Action<bool> _loadVideoCallback;
    eng::Action<bool> _playVideoCallback;
    bool passive() const { return passive_; }

private:
    bool sdkStarted_ = false;
    bool sdkInitialised_ = false;
    bool passive_ = true;
    std::shared_ptr<AdNetworkAd> interstitial_;
    std::shared_ptr<AdNetworkAd> video_;
};
