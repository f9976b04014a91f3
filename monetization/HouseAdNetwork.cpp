/*
 * Plays the part of an ad network with timers, random draws and template cards. An ad loads after
 * a delay, is used up by one Show and reports through its callbacks. Show opens a HouseAdView,
 * whose routine or close button ends in Finish, which passes back whether the countdown ran out.
 * Delayed steps hold weak pointers, so an ad or network released in the meantime is dropped
 * silently. The draws for fill and for show failure share the network's one seeded generator.
 */
#include "monetization/HouseAdNetwork.h"

#include <cmath>

#include "core/SchudleManger.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/platform/BuildSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {
// Goes from idle to loading to loaded, and back to idle on Show. It must be owned by a shared_ptr,
// since Load and Show call shared_from_this, and it keeps the network alive through net_.
class HouseAd : public AdNetworkAd, public std::enable_shared_from_this<HouseAd> {
public:
    HouseAd(std::shared_ptr<HouseAdNetwork> net, bool rewarded) : net_(std::move(net)), rewarded_(rewarded) {}
    bool IsLoaded() const override { return loaded_; }
    void Load() override {
        // One load at a time: a repeated call neither starts a second timer nor throws away an ad
        // that is ready.
        if (loading_ || loaded_ || destroyed_) return;
        loading_ = true;
        std::weak_ptr<HouseAd> weak = shared_from_this();
        SchudleManger::instance()->MustExecuteSchudle(
            [weak] {
                if (auto self = weak.lock()) self->LoadDone();
            },
            static_cast<float>(net_->settings().loadSeconds));
    }
    void Show() override {
        if (!loaded_ || destroyed_) {
            if (onFailedToShow) onFailedToShow("no ad loaded");
            return;
        }
        // Used up before the draw, so an ad that fails to show has to be loaded again too.
        loaded_ = false;
        if (net_->Draw(net_->settings().showFailRate)) {
            if (onFailedToShow) onFailedToShow("the ad could not be shown");
            return;
        }
        std::weak_ptr<HouseAd> weak = shared_from_this();
        auto onEnd = [weak](bool finished) {
            auto self = weak.lock();
            if (!self) return;
            // The reward comes before onClosed, and an interstitial never pays, whatever finished
            // says.
            if (finished && self->rewarded_ && self->onUserEarnedReward) self->onUserEarnedReward();
            if (self->onClosed) self->onClosed();
        };
        if (!HouseAdView::Open(rewarded_, net_->settings(), onEnd)) {
            if (onFailedToShow) onFailedToShow("no house ad to show");
            return;
        }
        if (onOpening) onOpening();
    }
    void Destroy() override {
        destroyed_ = true;
        loaded_ = false;
    }

private:
    void LoadDone() {
        loading_ = false;
        // Destroy does not stop the timer, so the load can still end here; it then makes no draw
        // and calls nothing.
        if (destroyed_) return;
        if (net_->Draw(net_->settings().fillRate)) {
            loaded_ = true;
            if (onLoaded) onLoaded();
        } else if (onFailedToLoad) {
            onFailedToLoad("No fill");
        }
    }
    std::shared_ptr<HouseAdNetwork> net_;
    bool rewarded_;
    bool loading_ = false;
    bool loaded_ = false;
    bool destroyed_ = false;
};
}  // namespace

HouseAdNetwork::Settings HouseAdNetwork::Settings::FromBuildSettings() {
    using eng::platform::BuildSettingNumber;
    Settings s;
    s.fillRate = BuildSettingNumber("house_ad_fill_rate", s.fillRate);
    s.loadSeconds = BuildSettingNumber("house_ad_load_seconds", s.loadSeconds);
    s.showFailRate = BuildSettingNumber("house_ad_show_fail_rate", s.showFailRate);
    s.closeDelaySeconds = BuildSettingNumber("house_ad_close_delay_seconds", s.closeDelaySeconds);
    s.videoSeconds = BuildSettingNumber("house_ad_video_seconds", s.videoSeconds);
    return s;
}

IAdNetwork* HouseAdNetwork::For(eng::Runtime& rt) {
    if (auto* net = rt.Service<IAdNetwork>()) return net;
    // The seed derives from the runtime's own, so runs with the same seed and the same order of
    // draws get the same fills and failures.
    auto net = std::make_shared<HouseAdNetwork>(Settings::FromBuildSettings(), rt.options().seed ^ 0xAD5EEDULL);
    rt.SetService<IAdNetwork>(net);
    return net.get();
}

void HouseAdNetwork::Initialize(std::function<void()> onComplete) {
    std::weak_ptr<HouseAdNetwork> weak = shared_from_this();
    SchudleManger::instance()->MustExecuteSchudle(
        [weak, onComplete] {
            auto self = weak.lock();
            if (!self) return;
            self->initialized_ = true;
            if (onComplete) onComplete();
        },
        static_cast<float>(settings_.initSeconds));
}

std::shared_ptr<AdNetworkAd> HouseAdNetwork::CreateInterstitial(const std::string&) {
    return std::make_shared<HouseAd>(shared_from_this(), false);
}
std::shared_ptr<AdNetworkAd> HouseAdNetwork::CreateRewarded(const std::string&) {
    return std::make_shared<HouseAd>(shared_from_this(), true);
}

HouseAdView* HouseAdView::Open(bool rewarded, const HouseAdNetwork::Settings& settings, std::function<void(bool)> onEnd) {
    eng::Runtime& rt = eng::Runtime::Current();
    auto tmpl = rt.resources().LoadTemplate(rewarded ? kRewardedTemplate : kInterstitialTemplate);
    if (!tmpl) {
        eng::Log(std::string("house ads: no template ") + (rewarded ? kRewardedTemplate : kInterstitialTemplate));
        return nullptr;
    }
    eng::Node* root = rt.FindRoot(kRootName);
    if (!root) {
        root = rt.CreateRoot(kRootName);
        root->rect.sizeDelta = {eng::kCanvasWidth, eng::kCanvasHeight};
        rt.MarkPersistent(root);
    }
    eng::Node* node = eng::Instantiate(*tmpl, root);
    if (!node) return nullptr;
    node->name = rewarded ? "HouseRewarded" : "HouseInterstitial";
    auto* view = node->AddComponent<HouseAdView>();
    view->rewarded = rewarded;
    view->closeDelay = settings.closeDelaySeconds;
    view->videoSeconds = settings.videoSeconds;
    view->onEnd_ = std::move(onEnd);
    // The interstitial's close button waits; hidden from the first frame on.
    if (eng::Node* close = view->Find("Card/Close"); close && !rewarded) close->SetActive(false);
    return view;
}

void HouseAdView::Awake() {
    if (eng::Node* close = Find("Card/Close"))
        if (auto* b = close->GetComponent<eng::Button>()) b->onClick += eng::Action<>::Of(this, &HouseAdView::OnClickClose);
}

void HouseAdView::Start() { StartRoutine(Run()); }

eng::Routine HouseAdView::Run() {
    eng::Node* close = Find("Card/Close");
    eng::Node* countdown = Find("Card/Countdown");
    auto* label = countdown ? countdown->GetComponent<eng::Text>() : nullptr;
    if (!rewarded) {
        if (label) label->text = "";
        co_await eng::Wait(closeDelay);
        if (close) close->SetActive(true);
        co_return;
    }
    // Whole seconds left, counted down in game time.
    double left = videoSeconds;
    while (left > 0) {
        // The tiny subtraction keeps rounding error from showing a second too many: 14.0000000001
        // left would otherwise read 15.
        if (label) label->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(left - 1e-9))) + " s";
        // The last step may be short: 2.5 s waits 1, 1 and 0.5, showing 3, 2 and 1.
        double step = std::min(1.0, left);
        co_await eng::Wait(step);
        left -= step;
    }
    // Set before the last one-second wait, so closing during it still counts as finished.
    finished_ = true;
    if (label) label->text = "Reward earned!";
    co_await eng::Wait(1.0);
    Finish();
}

void HouseAdView::OnClickClose() { Finish(); }

void HouseAdView::Finish() {
    // The close button and the end of Run can both get here; the first one wins, so onEnd runs
    // once.
    if (closed_) return;
    closed_ = true;
    // Taken into locals first, because the callback must not depend on members once the node is
    // destroyed.
    auto onEnd = std::move(onEnd_);
    bool finished = finished_;
    eng::Destroy(node());
    if (onEnd) onEnd(finished);
}
