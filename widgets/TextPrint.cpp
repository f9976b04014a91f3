/*
 * Reveals a string on a Text component in proportion to the time elapsed. TextLerp finds or adds
 * the component and hands it the string, time and callback; Start caches the text and the
 * character count, and Update writes a growing prefix until time is up. Lengths are counted in
 * UTF-8 characters, so a multi-byte character is not cut.
 */
#include "widgets/TextPrint.h"

#include <cmath>

#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiJson.h"

TextPrint* TextPrint::TextLerp(eng::Node* obj, const std::string& text, float time, eng::Action<> callback) {
    if (!eng::IsAlive(obj) || !obj->GetComponent<eng::Text>()) return nullptr;
    auto* p = obj->GetComponent<TextPrint>();
    if (!p) p = obj->AddComponent<TextPrint>();
    p->SetInfo(text, time, std::move(callback));
    return p;
}

void TextPrint::SetInfo(const std::string& text, float time, eng::Action<> callback) {
    m_String = text;
    m_UseTime = time;
    m_Callback = std::move(callback);
}

void TextPrint::LoadProperties(const eng::Json& props) {
    m_String = eng::JsonString(props, "text", m_String);
    m_UseTime = eng::JsonFloat(props, "time", m_UseTime);
}

int TextPrint::CharCount(const std::string& s) {
    int n = 0;
    // Bytes of the form 10xxxxxx continue a character, so counting the others counts characters.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

std::string TextPrint::Prefix(const std::string& s, int n) {
    if (n <= 0) return {};
    std::size_t i = 0;
    int seen = 0;
    for (; i < s.size(); ++i) {
        // Stops at the first byte of character n + 1, keeping all bytes of the nth; a text with n
        // characters or fewer is returned whole.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && seen++ == n) break;
    }
    return s.substr(0, i);
}

void TextPrint::Start() {
    if (begun_) return;
    begun_ = true;
    m_Text.Reset(GetComponent<eng::Text>());
    m_CharCount = CharCount(m_String);
}

void TextPrint::Update() {
    // Start does its work once, so calling it here guarantees the cached values without repeating
    // the setup.
    Start();
    auto* text = m_Text.Get();
    if (!text) {
        eng::Destroy(this);
        return;
    }
    elapsed_ += runtime().clock.deltaTime;
    m_StartTime = static_cast<float>(elapsed_);
    // Ten characters over 2 seconds show 2 after half a second; a time of zero or less shows the
    // whole text at once.
    double f = m_UseTime > 0 ? std::min(1.0, elapsed_ / m_UseTime) : 1.0;
    // The tolerance keeps frame sums such as 15 x 1/30 from falling a hair short of a whole character.
    text->text = Prefix(m_String, static_cast<int>(std::floor(m_CharCount * f + 1e-6)));
    if (elapsed_ + 1e-9 >= m_UseTime) {
        // Copied first, so that the call does not depend on a member of the component being
        // destroyed.
        auto done = m_Callback;
        eng::Destroy(this);
        done();
    }
}
