#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "monetization/IAdsStrategy.h"

// The one ad orchestrator every screen goes through: decides whether an ad is shown at all, covers the
// screen with an input-blocking mask while an interstitial comes up, and leaves the work to its strategy.
class AdsSuperManager : public eng::Component {
public:
    static constexpr const char* kTemplate = "CommonTools/AdsSuperManager";
    // The mask comes down by itself after this long even if the network never reports the ad closed.
    static constexpr double kDefaultMaskSafetySeconds = 40;

    static AdsSuperManager* instance();

    void Init();
    void SetMaskInfo(bool states);
    bool FixForLoadingInster();
    bool InterAdIsLoad();
    void LoadInterAd();
    void ShowInterAd(const eng::Action<>& onWillShow, const eng::Action<>& onEndShow);
    bool VideoAdIsLoadOk();
    void LoadVideoAD(const eng::Action<>& callback);
    void LoadVideoAddCallback(bool isOk);
    void PlayVideoAD(const eng::Action<bool>& callBack);

    bool isRemovedAds() const;
    bool isInit() const;
    bool maskShown() const;
    IAdsStrategy* strategy() const { return m_IAdsStrategy.get(); }

private:
    eng::Routine OederShowAds(eng::Action<> onWillShow, eng::Action<> onEndShow);
    eng::Node* maskImage();
    std::shared_ptr<IAdsStrategy> m_IAdsStrategy;
    eng::Ref<eng::Node> mask_;
    struct Statics {
        eng::Ref<AdsSuperManager> instance;
        bool isInit = false;
    };
};
