#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"

// The lobby screen: records the install time, shows the loading screen once per run, and makes the back
// key open the quit prompt once its start work has run.
class DatingUICtrl : public eng::Component {
public:
    static DatingUICtrl* instance();
    // True at app start: the loading screen is still due in this run.
    static bool& isShowLoadUI();
    static constexpr float kLoadingTimeMobile = 8;
    static constexpr float kLoadingTimeDesktop = 6;
    static constexpr double kFadeInTime = 0.5;

    void OpenQuit();
    void StartGuide(int index);
    void EndGuide(int index);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct Statics {
        eng::Ref<DatingUICtrl> instance;
        bool isShowLoadUI = true;
    };
    void StartWork();
    bool startWorkDone_ = false;
};
