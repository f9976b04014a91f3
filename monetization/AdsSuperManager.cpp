/*
 * Gives every screen one entry point for ads and passes the work to a strategy that Init creates.
 * ShowInterAd either runs both callbacks at once or raises the mask and starts OederShowAds, which
 * calls onWillShow, shows the ad and waits for a close. The close lowers the mask, runs onEndShow
 * and requests the next interstitial. Until Init has run there is no strategy, so queries answer
 * false and loads do nothing.
 */
#include "monetization/AdsSuperManager.h"

#include "core/SchudleManger.h"
#include "core/UIManager.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/platform/BuildSettings.h"
#include "engine/ui/Image.h"
#include "monetization/GoogleAdsStrategy.h"
#include "profile/PlayerGlobalData.h"

AdsSuperManager* AdsSuperManager::instance() {
    eng::Runtime& rt = eng::Runtime::Current();
    auto& slot = rt.Statics<Statics>().instance;
    // The slot is a Ref, so once the object it held is gone a new one is built below.
    if (AdsSuperManager* m = slot.Get()) return m;
    eng::Node* root = UIManager::UIRoot();
    eng::Node* node = nullptr;
    if (auto tmpl = rt.resources().LoadTemplate(kTemplate)) node = eng::Instantiate(*tmpl, root);
    if (!node) {
        eng::Log(std::string("ads: no template ") + kTemplate + "; the mask is a plain one");
        node = root->CreateChild("AdsSuperManager");
        node->rect.anchorMin = {0, 0};
        node->rect.anchorMax = {1, 1};
        node->rect.sizeDelta = {0, 0};
        eng::Node* mask = node->CreateChild("Mask");
        // Copies the stretched anchors, so the plain mask covers the whole root as its parent
        // does.
        mask->rect = node->rect;
        mask->AddComponent<eng::Image>()->color = {0, 0, 0, 0.4f};
    }
    node->name = "AdsSuperManager";
    auto* m = node->GetComponent<AdsSuperManager>();
    if (!m) m = node->AddComponent<AdsSuperManager>();
    slot.Reset(m);
    m->SetMaskInfo(false);
    return m;
}

eng::Node* AdsSuperManager::maskImage() {
    if (!mask_) mask_.Reset(Find("Mask"));
    return mask_.Get();
}

// Consulted for interstitials only; the rewarded video methods below go ahead even when ads are
// bought off.
bool AdsSuperManager::isRemovedAds() const { return PlayerGlobalData::playerBuyRemoveAd() != 0; }
bool AdsSuperManager::isInit() const { return runtime().Statics<Statics>().isInit; }

void AdsSuperManager::Init() {
    bool& done = runtime().Statics<Statics>().isInit;
    if (done) return;
    done = true;
    // The strategy has to be owned by a shared_ptr before its Init runs, because Init calls
    // weak_from_this.
    m_IAdsStrategy = std::make_shared<GoogleAdsStrategy>();
    m_IAdsStrategy->Init();
}

void AdsSuperManager::SetMaskInfo(bool states) {
    eng::Node* mask = maskImage();
    if (!mask) return;
    // In front of whatever screen opened since, so it really blocks.
    if (states) node()->SetAsLastSibling();
    mask->SetActive(states);
}

bool AdsSuperManager::maskShown() const {
    // The const_cast is needed because maskImage looks the node up on demand and caches it.
    eng::Node* mask = const_cast<AdsSuperManager*>(this)->maskImage();
    return mask && mask->activeSelf();
}

bool AdsSuperManager::FixForLoadingInster() { return m_IAdsStrategy && m_IAdsStrategy->ForLoadingInster(); }
bool AdsSuperManager::InterAdIsLoad() { return m_IAdsStrategy && m_IAdsStrategy->InterAdIsLoad(); }

void AdsSuperManager::LoadInterAd() {
    if (isRemovedAds() || InterAdIsLoad() || !m_IAdsStrategy) return;
    m_IAdsStrategy->LoadInterAd();
}

void AdsSuperManager::ShowInterAd(const eng::Action<>& onWillShow, const eng::Action<>& onEndShow) {
    // Both callbacks still run, in the usual order, so a caller's flow continues without an ad.
    if (isRemovedAds()) {
        onWillShow();
        onEndShow();
        return;
    }
    if (!InterAdIsLoad()) {
        onWillShow();
        onEndShow();
        // Nothing was ready this time, so an ad is requested for a later call.
        LoadInterAd();
        return;
    }
    SetMaskInfo(true);
    StartRoutine(OederShowAds(onWillShow, onEndShow));
}

// The actions are taken by value because the coroutine outlives the references ShowInterAd was
// given.
eng::Routine AdsSuperManager::OederShowAds(eng::Action<> onWillShow, eng::Action<> onEndShow) {
    co_await eng::Wait(0.08);
    onWillShow();
    // One close per sequence, whichever comes first: the ad's close, its failure to show, or the safety
    // timeout for a network that never reports back.
    auto closed = std::make_shared<bool>(false);
    eng::Ref<AdsSuperManager> self(this);
    // Every copy of this action shares the one closed flag, so the ad's report and the timer
    // cannot both finish the sequence. The lambda holds its own onEndShow, which runs even if the
    // manager has since been destroyed.
    eng::Action<> close = [self, closed, onEndShow] {
        if (*closed) return;
        *closed = true;
        SchudleManger::instance()->MustExecuteSchudle(
            [self, onEndShow] {
                if (self) self->SetMaskInfo(false);
                onEndShow();
            },
            0.1f);
        if (self) self->LoadInterAd();
    };
    double safety = eng::platform::BuildSettingNumber("ad_mask_safety_seconds", kDefaultMaskSafetySeconds);
    // Armed before the ad is shown, since the strategy may call close straight away. With the
    // default 40 s, a close at 15 s makes the timer do nothing; with no close, the mask drops at
    // about 40.1 s.
    SchudleManger::instance()->MustExecuteSchudle(
        [close, closed] {
            if (!*closed) eng::Log("ads: no close reported for the interstitial; lifting the mask");
            close();
        },
        static_cast<float>(safety));
    m_IAdsStrategy->ShowInterAd(close);
}

bool AdsSuperManager::VideoAdIsLoadOk() { return m_IAdsStrategy && m_IAdsStrategy->VideoAdIsLoadOk(); }

void AdsSuperManager::LoadVideoAD(const eng::Action<>& callback) {
    // Without a strategy the callback is not called.
    if (m_IAdsStrategy) m_IAdsStrategy->LoadVideoAD(callback);
}

void AdsSuperManager::LoadVideoAddCallback(bool isOk) {
    if (m_IAdsStrategy) m_IAdsStrategy->LoadVideoAddCallback(isOk);
}

void AdsSuperManager::PlayVideoAD(const eng::Action<bool>& callBack) {
    if (m_IAdsStrategy) m_IAdsStrategy->PlayVideoAD(callBack);
}
