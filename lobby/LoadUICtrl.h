#pragma once
#include <functional>
#include <vector>

#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace eng {
class Image;
class Node;
class Text;
}  // namespace eng

// The loading screen: a bar that fills over a fixed time, hurried to full in 4.8 s once a condition
// holds, then closes itself and hands control back.
class LoadUICtrl : public eng::Component {
public:
    static constexpr float kHurryTime = 4.8f;

    eng::Ref<eng::Image> m_SliderImage;
    eng::Ref<eng::Text> m_ProgressText;
    eng::Ref<eng::Node> m_BarEdge;
    eng::Ref<eng::Node> m_BarShine;
    float m_ShineWidth = 0;  // the shine's length over a full bar
    float m_StartTime = 0;
    float m_StartValue = 0;
    float m_EndValue = 1;
    float maxWaitTime = 10;
    bool m_IsCheckWaithThing = true;
    bool m_IsUpdate = true;
    std::function<bool()> waitThing;
    eng::Action<> onFinish;

    static void ShowLoading(float maxTime, std::function<bool()> waitThing, eng::Action<> callback);
    // "Loading:37%": the fill in whole percent, rounded up.
    static std::string ProgressLabel(float fill);

    // The filled part ends round: the disc "Edge" under the bar sits on the fill's straight cut (kept
    // within the bar), and the bar's shine runs over the filled part only.
    void ShapeBarEnd(float fill);

    void Start() override;
    void Update() override;
    std::vector<std::string> RequiredChildPaths() const override {
        return {"Content/Progress/Progress_Image", "Content/ProgressText/Text"};
    }
};
