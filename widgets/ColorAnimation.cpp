/*
 * Moves a colour or an alpha from a start value to an end value as game time passes. The static
 * entry points only store settings on a component; the first Update calls Begin, which finds the
 * targets and captures the start values. Later updates write the interpolated value, and EndPass
 * then chooses between another pass and removal. A non-null temp marks a tween that has begun.
 */
#include "widgets/ColorAnimation.h"

#include <algorithm>

#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiJson.h"

namespace {
// An existing tween is handed back rather than joined by a second one, which would write to the
// same target in the same frame.
ColorAnimation* GetOrAdd(eng::Node* target) {
    auto* c = target->GetComponent<ColorAnimation>();
    return c ? c : target->AddComponent<ColorAnimation>();
}
}  // namespace

ColorAnimation* ColorAnimation::ColorTo(eng::Node* target, eng::Color color, float time, LoopType loopType) {
    if (time <= 0 || !eng::IsAlive(target)) return nullptr;
    auto* c = GetOrAdd(target);
    c->SetInfor(color, time, loopType, false);
    return c;
}

ColorAnimation* ColorAnimation::OnlyCanvasGroup(eng::Node* target, float alpha, float time, LoopType loopType) {
    if (time <= 0 || !eng::IsAlive(target)) return nullptr;
    auto* c = GetOrAdd(target);
    // Only the alpha matters here: Update writes no colour while m_isOnlycanvaGroup is set.
    c->SetInfor({1, 1, 1, alpha}, time, loopType, true);
    return c;
}

void ColorAnimation::DestroyColorAnimation(eng::Node* target, bool isCover) {
    if (!eng::IsAlive(target)) return;
    auto* c = target->GetComponent<ColorAnimation>();
    if (!c) return;
    if (isCover) c->Cover();
    eng::Destroy(c);
}

void ColorAnimation::SetInfor(eng::Color color, float time, LoopType loopType, bool isOnlyCanvasGroup) {
    m_EndColor = color;
    m_Time = time;
    m_LoopType = loopType;
    m_isOnlycanvaGroup = isOnlyCanvasGroup;
}

void ColorAnimation::SetInfor(const eng::Json& parm) {
    if (!parm.is_object()) return;
    if (auto it = parm.find("color"); it != parm.end()) eng::ParseColor(*it, m_EndColor);
    m_Time = eng::JsonFloat(parm, "time", m_Time);
}

void ColorAnimation::LoadProperties(const eng::Json& props) {
    SetInfor(props);
    int loop = eng::JsonInt(props, "loopType", static_cast<int>(m_LoopType));
    // A value outside 0 to 2 would match no case in EndPass, and the tween would neither restart
    // nor end.
    m_LoopType = loop >= 0 && loop <= 2 ? static_cast<LoopType>(loop) : LoopType::PingPong;
    m_isOnlycanvaGroup = eng::JsonBool(props, "onlyCanvasGroup", m_isOnlycanvaGroup);
    // Read after SetInfor, so in opacity mode "alpha" overrides the alpha that came with "color".
    if (m_isOnlycanvaGroup) m_EndColor.a = eng::JsonFloat(props, "alpha", m_EndColor.a);
}

// Restores the colour only: a canvas group keeps its current alpha, and before Begin has found a
// graphic nothing happens.
void ColorAnimation::Cover() {
    if (auto* g = m_Image.Get()) g->color = m_ImageColor;
}

void ColorAnimation::OnEnable() {
    // Shown again after it ran: a one-way fade has done its job.
    if (temp && m_LoopType == LoopType::None) eng::Destroy(this);
}

// An image is preferred to a text, and opacity mode cannot start without a canvas group. On false,
// Update destroys the component.
bool ColorAnimation::Begin() {
    temp = this;
    m_CanVansGroup.Reset(GetComponent<eng::CanvasGroup>());
    if (m_isOnlycanvaGroup && !m_CanVansGroup) return false;
    eng::Graphic* g = GetComponent<eng::Image>();
    if (!g) g = GetComponent<eng::Text>();
    m_Image.Reset(g);
    if (!m_CanVansGroup && !m_Image) return false;
    // Two copies, because PingPong swaps m_StartColor with the end colour while Cover still needs
    // the original.
    if (g) m_StartColor = m_ImageColor = g->color;
    if (auto* group = m_CanVansGroup.Get()) m_StartAlpha = group->alpha;
    Restart(runtime().time());
    return true;
}

void ColorAnimation::Update() {
    if (!temp && !Begin()) {
        eng::Destroy(this);
        return;
    }
    // A zero time would divide by zero below; the tween idles until m_Time is positive.
    if (m_Time <= 0) return;
    double now = runtime().time();
    // A pass of n frames' length ends on its n-th frame: the tolerance absorbs the rounding of the
    // clock's sums (thirty 1/30 s frames fall a hair short of 1 s).
    bool ended = now + 1e-9 >= startTime_ + m_Time;
    // A 0.2 s pass begun at 5 s has t = 0.5 at 5.1 s.
    float t = ended ? 1.f : std::clamp(static_cast<float>((now - startTime_) / m_Time), 0.f, 1.f);
    if (m_isOnlycanvaGroup) {
        auto* group = m_CanVansGroup.Get();
        if (!group) {
            eng::Destroy(this);
            return;
        }
        // The last frame assigns the end value itself, free of interpolation rounding.
        group->alpha = ended ? m_EndColor.a : m_StartAlpha + (m_EndColor.a - m_StartAlpha) * t;
    } else {
        auto* g = m_Image.Get();
        if (!g) {
            eng::Destroy(this);
            return;
        }
        g->color = ended ? m_EndColor : eng::Lerp(m_StartColor, m_EndColor, t);
        // In colour mode a canvas group, when present, follows the colour's alpha.
        if (auto* group = m_CanVansGroup.Get()) group->alpha = g->color.a;
    }
    // Comes last because it may swap the ends or destroy the component, and the final value must
    // be written first.
    if (ended) EndPass(now);
}

void ColorAnimation::Restart(double now) {
    startTime_ = now;
    m_StartTime = static_cast<float>(now);
}

void ColorAnimation::EndPass(double now) {
    switch (m_LoopType) {
        case LoopType::PingPong:
            // Swapping the ends runs the next pass backwards from the value just written: alpha 1
            // to 0, then 0 to 1.
            if (m_isOnlycanvaGroup)
                std::swap(m_StartAlpha, m_EndColor.a);
            else
                std::swap(m_StartColor, m_EndColor);
            Restart(now);
            break;
        case LoopType::Reset:
            // Update has just written the end value; the start value replaces it within the same
            // call.
            if (m_isOnlycanvaGroup) {
                if (auto* group = m_CanVansGroup.Get()) group->alpha = m_StartAlpha;
            } else if (auto* g = m_Image.Get()) {
                g->color = m_StartColor;
                if (auto* group = m_CanVansGroup.Get()) group->alpha = g->color.a;
            }
            Restart(now);
            break;
        case LoopType::None: eng::Destroy(this); break;
    }
}
