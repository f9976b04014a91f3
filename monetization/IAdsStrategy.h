#pragma once
#include "engine/Action.h"

// Where the ads come from: the orchestrator decides whether one is shown, a strategy does the showing.
class IAdsStrategy {
public:
    virtual ~IAdsStrategy() = default;
    virtual void Init() = 0;
    virtual bool ForLoadingInster() = 0;
    virtual bool InterAdIsLoad() = 0;
    virtual void LoadInterAd() = 0;
    // Shows the loaded interstitial; onInsterClose once it has closed, or at once if none could be shown.
    virtual void ShowInterAd(const eng::Action<>& onInsterClose) = 0;
    virtual bool VideoAdIsLoadOk() = 0;
    // callback: a load was asked for (not that a video is ready); may be null.
    virtual void LoadVideoAD(const eng::Action<>& callback) = 0;
    virtual void LoadVideoAddCallback(bool isOk) = 0;
    // callBack(true) once the video has been watched to its end; nothing otherwise.
    virtual void PlayVideoAD(const eng::Action<bool>& callBack) = 0;
};
