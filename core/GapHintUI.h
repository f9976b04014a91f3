#pragma once
#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/JsonFwd.h"

// A short animated hint that reports when its animation is about to end and when it has ended, then
// destroys itself. The animation is the template's default animator state; the two moments are read
// from its length ("willEndBefore" seconds before the end for the first).
class GapHintUI : public eng::Component {
public:
    static constexpr const char* resPath = "CommonTools/GapHintUI";

    eng::Action<> onWillOverShow;
    eng::Action<> onOverShow;
    float willEndBefore = 0.2f;
    float length = 1.5f;  // used when the template has no animation

    // Copies the hint under tfParent; null (and a log line) without the template.
    static GapHintUI* ShowRestAdsUICtrl(eng::Node* tfParent, eng::Action<> onWillOverShow, eng::Action<> onOverShow);

    void OnAnimWillEnd();
    void OnAnimEnd();

    void Start() override;
    void Update() override;
    void LoadProperties(const eng::Json& props) override;

private:
    double elapsed_ = 0;
    bool willEndSent_ = false;
};
