#pragma once
#include <functional>
#include <string>

#include "engine/Action.h"
#include "engine/Component.h"

namespace eng {
class Node;
class Text;
}  // namespace eng

// The display format of a counting text: number in, text out.
using ForMatNumber = std::function<std::string(float)>;

// Makes a text count from one number to another over a time (every money counter). Added on demand to
// the text's node; removes itself once the count is over.
class TextNumberLerp : public eng::Component {
public:
    float m_StartNumber = 0;
    float m_EndNumber = 0;
    float m_UseTime = 0;
    float m_StartTime = 0;
    ForMatNumber m_Format;
    eng::Action<eng::Text*> m_Callback;
    eng::Text* m_Text = nullptr;

    // Counts the text on obj from start to end in time seconds, shown through format, then calls back
    // with the text. A count already running on obj keeps its start time.
    static void TextLerp(eng::Node* obj, float start, float end, float time, ForMatNumber format,
                         eng::Action<eng::Text*> callback = nullptr);

    void Start() override;
    void Update() override;
};
