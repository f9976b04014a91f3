#pragma once
#include <functional>
#include <memory>
#include <string>

// What the ad adapters need from an ad network: an SDK to start, and ad objects (an interstitial or a
// rewarded video for an ad unit) that load, show and report through their events. Events arrive on the
// frame loop.
class AdNetworkAd {
public:
    virtual ~AdNetworkAd() = default;
    virtual bool IsLoaded() const = 0;
    virtual void Load() = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    std::function<void()> onLoaded;
    std::function<void(const std::string& error)> onFailedToLoad;
    std::function<void()> onOpening;
    std::function<void(const std::string& error)> onFailedToShow;
    std::function<void()> onClosed;
    std::function<void()> onUserEarnedReward;  // rewarded videos only
};

class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual std::shared_ptr<AdNetworkAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<AdNetworkAd> CreateRewarded(const std::string& adUnitId) = 0;
};
