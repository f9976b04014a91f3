/*
 * Drives a timed progress bar and reports when it is done. ShowLoading opens the screen and fills
 * in its duration, condition and callback; Start finds the parts and takes the start time. Update
 * then derives the fill from elapsed time, passes it to the bar, its end and the label, and
 * finally closes the screen before calling onFinish.
 */
#include "lobby/LoadUICtrl.h"

#include <algorithm>
#include <cmath>

#include "core/UIManager.h"
#include "core/UIType.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void LoadUICtrl::ShowLoading(float maxTime, std::function<bool()> waitThing, eng::Action<> callback) {
    UIManager::instance()->OpenUI(&UIType::LoadingUI, [maxTime, waitThing, callback](eng::Node* ui) {
        auto* ctrl = ui ? ui->GetComponent<LoadUICtrl>() : nullptr;
        if (!ctrl) return;
        ctrl->maxWaitTime = maxTime;
        ctrl->waitThing = waitThing;
        ctrl->onFinish = callback;
    });
}

// Any fill above 0 shows at least 1%: 0.371 gives 38, 0.000005 rounds to 0 but is raised to 1, and
// exactly 0 stays 0.
std::string LoadUICtrl::ProgressLabel(float fill) {
    // A hair of tolerance so that 0.37 from float arithmetic does not show as 38.
    int percent = static_cast<int>(std::ceil(std::clamp(fill, 0.f, 1.f) * 100.f - 1e-3f));
    return "Loading:" + std::to_string(std::max(percent, fill > 0 ? 1 : 0)) + "%";
}

void LoadUICtrl::Start() {
    if (eng::Node* n = Find("Content/Progress/Progress_Image")) m_SliderImage.Reset(n->GetComponent<eng::Image>());
    if (eng::Node* n = Find("Content/ProgressText/Text")) m_ProgressText.Reset(n->GetComponent<eng::Text>());
    m_BarEdge.Reset(Find("Content/Progress/Progress_Image/Edge"));
    m_BarShine.Reset(Find("Content/Progress/Shine"));
    // Must be read before the first ShapeBarEnd call, which overwrites sizeDelta.x with the
    // current length.
    if (eng::Node* shine = m_BarShine.Get()) m_ShineWidth = shine->rect.sizeDelta.x;
    m_StartTime = static_cast<float>(runtime().time());
    if (!waitThing) m_IsCheckWaithThing = false;
}

void LoadUICtrl::ShapeBarEnd(float fill) {
    auto* image = m_SliderImage.Get();
    if (!image) return;
    const eng::Vec2 bar = image->node()->Size();
    const float radius = bar.y / 2;
    fill = std::clamp(fill, 0.f, 1.f);
    // Where the filled part ends, from the bar's left edge: the disc's far side.
    float end = 0;
    if (eng::Node* edge = m_BarEdge.Get()) {
        // Positions are relative to the bar's middle. For a 400 by 20 bar the radius is 10: fill
        // 0.5 puts the disc at 0 and the end at 210, while fill 0.01 is held at centre 10, so x is
        // -190 and the end is 20. The bar must be at least as wide as it is high, or the clamp
        // bounds cross.
        const float centre = std::clamp(fill * bar.x, radius, bar.x - radius);
        edge->rect.anchoredPosition.x = centre - bar.x / 2;
        edge->SetActive(fill > 0);
        end = fill > 0 ? centre + radius : 0;
    } else {
        end = fill * bar.x;
    }
    if (eng::Node* shine = m_BarShine.Get()) {
        // The shine keeps its inset from the bar's ends (its full length is what the template gives it).
        const float inset = (bar.x - m_ShineWidth) / 2;
        // With that bar and a 380 shine the inset is 10, so an end of 210 gives length 190 and x
        // -95, which keeps the shine's left end fixed at -190.
        const float length = std::clamp(end - 2 * inset, 0.f, m_ShineWidth);
        // A shine shorter than its own height is hidden.
        shine->SetActive(length >= shine->rect.sizeDelta.y);
        shine->rect.sizeDelta.x = length;
        shine->rect.anchoredPosition.x = -m_ShineWidth / 2 + length / 2;
    }
}

void LoadUICtrl::Update() {
    if (!m_IsUpdate) return;
    float now = static_cast<float>(runtime().time());
    // A zero or negative duration counts as complete, which also avoids dividing by zero.
    float t = maxWaitTime > 0 ? std::clamp((now - m_StartTime) / maxWaitTime, 0.f, 1.f) : 1.f;
    float fill = m_StartValue + (m_EndValue - m_StartValue) * t;
    if (auto* img = m_SliderImage.Get()) img->SetFillAmount(fill);
    ShapeBarEnd(fill);
    if (auto* txt = m_ProgressText.Get()) txt->text = ProgressLabel(fill);
    if (now - m_StartTime > maxWaitTime) {
        m_IsUpdate = false;
        // Copied first, so the callback survives if closing the screen destroys this component; no
        // member is touched after Close.
        auto done = onFinish;
        UIManager::instance()->Close(&UIType::LoadingUI, true);
        if (done) done();
        return;
    }
    if (m_IsCheckWaithThing && waitThing && waitThing()) {
        m_IsCheckWaithThing = false;
        // Restarts the clock from the current fill so the bar does not jump. If the condition
        // holds 2 s into an 8 s wait, the fill is 0.25, and 2.4 s later it is 0.25 + 0.75 * 0.5 =
        // 0.625.
        m_StartValue = fill;
        m_StartTime = now;
        maxWaitTime = kHurryTime;
    }
}
