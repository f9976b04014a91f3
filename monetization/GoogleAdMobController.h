#pragma once
#include <memory>
#include <string>

#include "core/SingleObject.h"
#include "engine/Action.h"
#include "monetization/AdNetwork.h"

// The adapter of the main ad network: one interstitial and one rewarded video at a time.
class GoogleAdMobController : public SingleObject<GoogleAdMobController> {
public:
    void Init(const std::string& idInters, const std::string& idVideo, bool openLog);
    bool currentIntersIsLoadOk() const { return interstitialAd && interstitialAd->IsLoaded(); }
    void RequestInterstitial();
    void ShowInterstitialAd();
    void DestroyInterstitialAd();
    bool currentVidoAdIsLoadOk() const { return rewardedAd && rewardedAd->IsLoaded(); }
    void LoadRewardedAd();
    void ShowRewardedAd(const eng::Action<bool>& _loadVideoCallback);

    void RewardedAd_OnUserEarnedReward();
    void RewardedAd_OnAdClosed() {}
    void RewardedAd_OnAdFailedToShow(const std::string&) {}
    void RewardedAd_OnAdOpening() {}
    void RewardedAd_OnAdFailedToLoad(const std::string& error);
    void RewardedAd_OnAdLoaded();

    std::string interstitialAdUnitId;
    std::string rewardedAdAdUnitId;
    std::shared_ptr<AdNetworkAd> interstitialAd;
    std::shared_ptr<AdNetworkAd> rewardedAd;
    // Raised when an interstitial has closed, and when one failed to show: either way it is gone.
    eng::Action<> OnAdClosedEvent;
    eng::Action<bool> m_CurrentWatchVidoCallback;
    bool openLog = true;

private:
    void AdLog(const std::string& line) const;
    IAdNetwork* network();
};
