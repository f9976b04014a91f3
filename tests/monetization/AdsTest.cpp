/*
 * Runs the ad manager against three kinds of network: house ads with set fill, load and close
 * times, house ads that fail, and one that never reports back. The fixture installs the network,
 * lets a frame pass and calls Init; each test then moves game time forward and watches the mask,
 * the callbacks and the ad nodes in the scene. The waits are sums of the configured times, so
 * changing a setting means reworking the steps that depend on it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "monetization/AdsSuperManager.h"
#include "monetization/GoogleAdMobController.h"
#include "monetization/HouseAdNetwork.h"
#include "profile/PlayerGlobalData.h"
#include "tests/support/Harness.h"

namespace {
// A game whose house ads behave as the settings say. The network starts 0.5 s after Init.
struct Ads {
    // The network is registered as a service before Init, and a frame runs in between. The fixture
    // keeps its own reference next to the one given to the runtime.
    explicit Ads(HouseAdNetwork::Settings settings) {
        net = std::make_shared<HouseAdNetwork>(settings, 11);
        h.rt().SetService<IAdNetwork>(net);
        h.Frames(1);
        ads()->Init();
    }
    static AdsSuperManager* ads() { return AdsSuperManager::instance(); }
    static HouseAdNetwork::Settings Quick() {
        HouseAdNetwork::Settings s;
        // With a fill rate of 1 each load succeeds. The network is up after 0.5 s and a load takes
        // 1 s, so the first ads are ready at about 1.5 s, which is why tests using these settings
        // step 2 s first.
        s.fillRate = 1;
        s.loadSeconds = 1;
        s.closeDelaySeconds = 2;
        s.videoSeconds = 5;
        return s;
    }
    test::Harness h;
    std::shared_ptr<HouseAdNetwork> net;
    int willShow = 0, endShow = 0;
    // The returned action holds a pointer to this fixture, so the fixture must stay in place until
    // the show has ended.
    eng::Action<> WillShow() {
        return [this] { ++willShow; };
    }
    eng::Action<> EndShow() {
        return [this] { ++endShow; };
    }
};

constexpr const char* kInterstitialClose = "[HouseAds]/HouseInterstitial/Card/Close";
constexpr const char* kVideoClose = "[HouseAds]/HouseRewarded/Card/Close";

TEST(Ads, FilledInterstitialShowsBehindTheMaskAndCloseLiftsItAndLoadsTheNext) {
    Ads a(Ads::Quick());
    a.h.Step(2);
    ASSERT_TRUE(a.ads()->InterAdIsLoad());
    a.ads()->ShowInterAd(a.WillShow(), a.EndShow());
    EXPECT_TRUE(a.ads()->maskShown());
    EXPECT_EQ(a.willShow, 0) << "the screen changes 0.08 s later, behind the coming ad";
    a.h.Step(0.1);
    EXPECT_EQ(a.willShow, 1);
    ASSERT_NE(a.h.Find("[HouseAds]/HouseInterstitial"), nullptr);
    EXPECT_FALSE(a.h.Find(kInterstitialClose)->activeSelf()) << "the close button waits";
    // The 2 s close delay runs from the ad's appearance, which fell within the 0.1 s already
    // stepped, so 2.1 s more is sure to pass it.
    a.h.Step(2.1);
    ASSERT_TRUE(a.h.Find(kInterstitialClose)->activeSelf());
    ASSERT_TRUE(a.h.Tap(kInterstitialClose));
    // The tap itself does not end the show; the end callback and the lifting of the mask follow
    // within the next 0.15 s.
    EXPECT_EQ(a.endShow, 0);
    a.h.Step(0.15);
    EXPECT_FALSE(a.ads()->maskShown());
    EXPECT_EQ(a.endShow, 1);
    EXPECT_EQ(a.h.Find("[HouseAds]/HouseInterstitial"), nullptr);
    // A load takes 1 s and 0.15 + 1.1 = 1.25 s have passed since the tap, enough for a load
    // started at the close.
    a.h.Step(1.1);
    EXPECT_TRUE(a.ads()->InterAdIsLoad()) << "the next interstitial was asked for at the close";
}

TEST(Ads, NoFillOrLateLoadLetsTheScreenChangeAtOnceAndAsksForAnotherLoad) {
    for (double fill : {0.0, 1.0}) {
        auto settings = Ads::Quick();
        settings.fillRate = fill;
        settings.loadSeconds = 6;
        Ads a(settings);
        a.h.Step(2);  // the network is up, the first load is still under way (or will not fill)
        EXPECT_FALSE(a.ads()->InterAdIsLoad());
        a.ads()->ShowInterAd(a.WillShow(), a.EndShow());
        // With no ad ready, both callbacks run inside the call itself, so the caller's screen
        // change never waits for a load.
        EXPECT_EQ(a.willShow, 1);
        EXPECT_EQ(a.endShow, 1);
        EXPECT_FALSE(a.ads()->maskShown());
        // The show asked for a fresh load (6 s again), which replaces the one under way.
        a.h.Step(5);
        // The first load began at 0.5 s and would have ended at 6.5 s. It is now 7 s and nothing
        // is loaded, which shows that the load asked for at 2 s took its place. That one ends at 8
        // s, before the next check at 8.5 s.
        EXPECT_FALSE(a.ads()->InterAdIsLoad());
        a.h.Step(1.5);
        EXPECT_EQ(a.ads()->InterAdIsLoad(), fill == 1.0) << "fill " << fill;
        if (fill == 0.0) {
            EXPECT_TRUE(a.h.Logged("google 插页加载失败No fill"));
        }
    }
}

TEST(Ads, InterstitialThatFailsToShowStillLiftsTheMask) {
    auto settings = Ads::Quick();
    // The ad loads normally and fails only when shown, so this takes the path after the mask is
    // up, unlike the no-fill case.
    settings.showFailRate = 1;
    Ads a(settings);
    a.h.Step(2);
    ASSERT_TRUE(a.ads()->InterAdIsLoad());
    a.ads()->ShowInterAd(a.WillShow(), a.EndShow());
    a.h.Step(0.3);
    EXPECT_EQ(a.willShow, 1);
    EXPECT_EQ(a.endShow, 1);
    EXPECT_FALSE(a.ads()->maskShown());
}

// A network whose ads load but never report what happens once shown.
struct SilentNetwork : IAdNetwork {
    struct Ad : AdNetworkAd {
        bool IsLoaded() const override { return true; }
        void Load() override {}
        void Show() override {}
        void Destroy() override {}
    };
    // Initialization finishes inside the call and each ad counts as loaded from the start, so the
    // test needs no waiting before its show.
    void Initialize(std::function<void()> done) override { done(); }
    std::shared_ptr<AdNetworkAd> CreateInterstitial(const std::string&) override { return std::make_shared<Ad>(); }
    std::shared_ptr<AdNetworkAd> CreateRewarded(const std::string&) override { return std::make_shared<Ad>(); }
};

TEST(Ads, MaskComesDownWhenTheNetworkNeverReportsTheClose) {
    test::Harness h;
    h.rt().SetService<IAdNetwork>(std::make_shared<SilentNetwork>());
    h.Frames(1);
    auto* ads = AdsSuperManager::instance();
    ads->Init();
    int ended = 0;
    // The first callback may be null; only the end of the show is counted here.
    ads->ShowInterAd(nullptr, [&] { ++ended; });
    h.Step(5);
    EXPECT_TRUE(ads->maskShown());
    // At 5 s the mask must still be up. Stepping the full safety time on top goes past the limit
    // wherever in those 5 s the timer started.
    h.Step(AdsSuperManager::kDefaultMaskSafetySeconds);
    EXPECT_FALSE(ads->maskShown());
    EXPECT_EQ(ended, 1);
    // Another full period shows that the safety timer does not end the same show twice.
    h.Step(AdsSuperManager::kDefaultMaskSafetySeconds + 1);
    EXPECT_EQ(ended, 1);
}

TEST(Ads, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    for (bool closeEarly : {false, true}) {
        Ads a(Ads::Quick());
        a.h.Step(2);
        ASSERT_TRUE(a.ads()->VideoAdIsLoadOk());
        int rewards = 0;
        // A success adds 1 and a failure 100, so the sum tells them apart: the 0 expected after an
        // early close means that the callback was not called at all, not that it got false.
        a.ads()->PlayVideoAD([&](bool ok) { rewards += ok ? 1 : 100; });
        a.h.Step(1);
        ASSERT_NE(a.h.Find(kVideoClose), nullptr);
        if (closeEarly) {
            ASSERT_TRUE(a.h.Tap(kVideoClose));
        }
        // Together with the first second this makes 8 s, beyond the 5 s video. The video that
        // plays through goes away without a tap.
        a.h.Step(7);
        EXPECT_EQ(a.h.Find("[HouseAds]/HouseRewarded"), nullptr);
        EXPECT_EQ(rewards, closeEarly ? 0 : 1) << (closeEarly ? "closed early" : "finished");
        EXPECT_FALSE(a.ads()->VideoAdIsLoadOk()) << "a watched video is not reloaded by itself";
    }
}

TEST(Ads, PlayVideoWithNothingLoadedShowsNothingAndNeverCallsBack) {
    auto settings = Ads::Quick();
    settings.fillRate = 0;
    Ads a(settings);
    a.h.Step(3);
    int calls = 0;
    a.ads()->PlayVideoAD([&](bool) { ++calls; });
    a.h.Step(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(a.h.Find("[HouseAds]/HouseRewarded"), nullptr);
}

TEST(Ads, RemoveAdsStopsInterstitialsButNotRewardedVideos) {
    Ads a(Ads::Quick());
    a.h.Step(2);
    // An interstitial is already loaded here, so the flag has to stop the show itself and not just
    // later loads.
    PlayerGlobalData::SetplayerBuyRemoveAd(1);
    a.ads()->ShowInterAd(a.WillShow(), a.EndShow());
    EXPECT_EQ(a.willShow, 1);
    EXPECT_EQ(a.endShow, 1);
    EXPECT_FALSE(a.ads()->maskShown());
    a.h.Step(1);
    EXPECT_EQ(a.h.Find("[HouseAds]/HouseInterstitial"), nullptr);
    // Drops the interstitial loaded before the flag was set; while it remained, InterAdIsLoad
    // could not tell whether the new load was refused.
    GoogleAdMobController::instance()->DestroyInterstitialAd();
    a.ads()->LoadInterAd();
    a.h.Step(2);
    EXPECT_FALSE(a.ads()->InterAdIsLoad()) << "no loads once ads are removed";
    int rewards = 0;
    a.ads()->PlayVideoAD([&](bool ok) { rewards += ok; });
    a.h.Step(8);
    EXPECT_EQ(rewards, 1);
}

TEST(Ads, InitRunsOnceAndStartsBothNetworksPassively) {
    Ads a(Ads::Quick());
    // The fixture has called Init already, so this is the repeated call.
    a.ads()->Init();
    a.h.Step(1);
    EXPECT_TRUE(a.h.Logged("Admob Init Back...."));
    EXPECT_TRUE(a.h.Logged("Init Id: "));
    EXPECT_FALSE(a.h.Logged("init chartboost finish")) << "the second network only runs, passively";
    EXPECT_TRUE(a.ads()->isInit());
}
}  // namespace
