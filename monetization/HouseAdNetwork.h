#pragma once
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Random.h"
#include "monetization/AdNetwork.h"

// The desktop's ad network: our own house ads. An interstitial is a card whose close button appears after
// a short wait; a rewarded video is a countdown that pays only when it runs out, not when closed early.
// How often a load fills, how long it takes and how often a show fails come from the build settings, so
// every path of the ad logic, failures included, runs on the desktop.
class HouseAdNetwork : public IAdNetwork, public std::enable_shared_from_this<HouseAdNetwork> {
public:
    struct Settings {
        double fillRate = 1.0;          // chance that a load fills
        double loadSeconds = 1.5;       // game time a load takes
        double showFailRate = 0.0;      // chance that showing a loaded ad fails
        double closeDelaySeconds = 2.0;  // the interstitial's close button appears after this
        double videoSeconds = 15.0;     // length of the rewarded countdown
        double initSeconds = 0.5;       // start-up of the network
        static Settings FromBuildSettings();
    };
    HouseAdNetwork(Settings settings, std::uint64_t seed) : settings_(settings), random_(seed) {}
    // The runtime's network; the house network from the build settings if none was installed.
    static IAdNetwork* For(eng::Runtime& rt);

    void Initialize(std::function<void()> onComplete) override;
    std::shared_ptr<AdNetworkAd> CreateInterstitial(const std::string& adUnitId) override;
    std::shared_ptr<AdNetworkAd> CreateRewarded(const std::string& adUnitId) override;

    const Settings& settings() const { return settings_; }
    Settings& mutableSettings() { return settings_; }
    bool initialized() const { return initialized_; }
    bool Draw(double chance) { return random_.ValueDouble() < chance; }

private:
    Settings settings_;
    eng::Random random_;
    bool initialized_ = false;
};

// The on-screen house ad, over everything (its own root, drawn last).
class HouseAdView : public eng::Component {
public:
    static constexpr const char* kRootName = "[HouseAds]";
    static constexpr const char* kInterstitialTemplate = "CommonTools/HouseInterstitial";
    static constexpr const char* kRewardedTemplate = "CommonTools/HouseRewarded";
    // Opens a view; onEnd(finished) when it closes. Null when there is no template to show.
    static HouseAdView* Open(bool rewarded, const HouseAdNetwork::Settings& settings, std::function<void(bool)> onEnd);
    void Awake() override;
    void Start() override;
    void OnClickClose();
    std::vector<std::string> RequiredChildPaths() const override { return {"Card/Close", "Card/Countdown"}; }

    bool rewarded = false;
    double closeDelay = 2;
    double videoSeconds = 15;

private:
    eng::Routine Run();
    void Finish();
    std::function<void(bool)> onEnd_;
    bool finished_ = false;  // the countdown ran out
    bool closed_ = false;
};
