#pragma once
#include "engine/Component.h"
#include "engine/JsonFwd.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {
class Graphic;
class CanvasGroup;
}  // namespace eng

// Tweens a graphic's colour (its image, else its text) or, in opacity mode, only its canvas group's
// alpha, on the game clock. Passes repeat back and forth, restart from the start value, or end once.
//   ColorAnimation::OnlyCanvasGroup(node, 0, 0.2f, ColorAnimation::LoopType::None);  // a screen fading out
class ColorAnimation : public eng::Component {
public:
    enum class LoopType { PingPong = 0, Reset = 1, None = 2 };

    eng::Color m_EndColor{1, 1, 1, 1};
    float m_Time = 0;
    LoopType m_LoopType = LoopType::PingPong;
    eng::Ref<eng::Graphic> m_Image;
    eng::Color m_StartColor{1, 1, 1, 1};
    float m_StartTime = 0;
    eng::Color m_ImageColor{1, 1, 1, 1};
    eng::Ref<eng::CanvasGroup> m_CanVansGroup;
    bool m_isOnlycanvaGroup = false;
    float m_StartAlpha = 1;
    ColorAnimation* temp = nullptr;

    // Both do nothing for a time of 0 or less; otherwise they take the target's tween or add one.
    static ColorAnimation* ColorTo(eng::Node* target, eng::Color color, float time, LoopType loopType);
    static ColorAnimation* OnlyCanvasGroup(eng::Node* target, float alpha, float time, LoopType loopType);
    // Stops the target's tween; with isCover the graphic gets back the colour it had when it started.
    static void DestroyColorAnimation(eng::Node* target, bool isCover);

    void SetInfor(eng::Color color, float time, LoopType loopType, bool isOnlyCanvasGroup);
    // "color" and "time", each taken when present.
    void SetInfor(const eng::Json& parm);
    void Cover();

    void OnEnable() override;
    void Update() override;
    void LoadProperties(const eng::Json& props) override;

private:
    bool Begin();
    void EndPass(double now);
    void Restart(double now);
    double startTime_ = 0;  // m_StartTime at full precision
};
