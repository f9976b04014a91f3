#pragma once
#include <memory>

#include "monetization/IAdsStrategy.h"

// Both kinds of ad from the main network; the second network is started passively beside it.
class GoogleAdsStrategy : public IAdsStrategy, public std::enable_shared_from_this<GoogleAdsStrategy> {
public:
    void Init() override;
    bool ForLoadingInster() override;
    bool InterAdIsLoad() override;
    void LoadInterAd() override;
    void ShowInterAd(const eng::Action<>& onInsterClose) override;
    bool VideoAdIsLoadOk() override;
    void LoadVideoAD(const eng::Action<>& callback) override;
    void LoadVideoAddCallback(bool isOk) override {}
    void PlayVideoAD(const eng::Action<bool>& callBack) override;
    void OnInsterCloseEvent();

    eng::Action<> onCloseInsterAds;
};
