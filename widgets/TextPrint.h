#pragma once
#include <cstdint>
#include <string>

#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/JsonFwd.h"
#include "engine/Ref.h"

namespace eng {
class Text;
}

// Types a text out over a time, then calls back once and goes away.
class TextPrint : public eng::Component {
public:
    eng::Action<> m_Callback;
    float m_UseTime = 0;
    float m_StartTime = 0;  // seconds typed so far
    std::string m_String;
    eng::Ref<eng::Text> m_Text;
    std::int32_t m_CharCount = 0;

    // Only for an object with a text.
    static TextPrint* TextLerp(eng::Node* obj, const std::string& text, float time, eng::Action<> callback);
    void SetInfo(const std::string& text, float time, eng::Action<> callback);

    void Start() override;
    void Update() override;
    void LoadProperties(const eng::Json& props) override;

    // The first n characters (not bytes) of a UTF-8 text.
    static std::string Prefix(const std::string& utf8, int n);
    static int CharCount(const std::string& utf8);

private:
    bool begun_ = false;
    double elapsed_ = 0;
};
