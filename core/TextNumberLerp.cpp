/*
 * Counts a text from one number to another, frame by frame. TextLerp finds or adds the component
 * and stores the job, Start picks up the text and the start time, and Update writes the value in
 * between until the time is over.
 */
#include "core/TextNumberLerp.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/ui/Text.h"

void TextNumberLerp::TextLerp(eng::Node* obj, float start, float end, float time, ForMatNumber format,
                              eng::Action<eng::Text*> callback) {
    if (!eng::IsAlive(obj)) return;
    auto* lerp = obj->GetComponent<TextNumberLerp>();
    if (!lerp) lerp = obj->AddComponent<TextNumberLerp>();
    lerp->m_StartNumber = start;
    lerp->m_EndNumber = end;
    lerp->m_UseTime = time;
    lerp->m_Format = std::move(format);
    lerp->m_Callback = std::move(callback);
}

void TextNumberLerp::Start() {
    m_Text = GetComponent<eng::Text>();
    m_StartTime = static_cast<float>(runtime().time());
}

void TextNumberLerp::Update() {
    if (!m_Text || !m_Format || m_UseTime == 0) return;
    float now = static_cast<float>(runtime().time());
    // From 100 to 200 over 2 s, 0.5 s in gives t = 0.25 and shows 125. The clamp makes a late last
    // frame show exactly the end number.
    float t = std::clamp((now - m_StartTime) / m_UseTime, 0.f, 1.f);
    m_Text->text = m_Format(m_StartNumber + (m_EndNumber - m_StartNumber) * t);
    if (now - m_StartTime > m_UseTime) {
        if (m_Callback) m_Callback(m_Text);
        eng::Destroy(this);
    }
}
