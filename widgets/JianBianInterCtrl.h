#pragma once
#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/Math.h"

// Fades or scales an object over a time, then calls back (the message box grows and shrinks with it).
class JianBianInterCtrl : public eng::Component {
public:
    // Gives obj a canvas group if it has none, sets it to startAlpha and fades it to endAlpha.
    static void JianBianByAlpha(eng::Node* obj, float startAlpha, float endAlpha, float useTime,
                                eng::Action<> callback = nullptr);
    // Sets the local scale to startScale and scales it linearly to endScale.
    static void JianBianByScale(eng::Node* obj, eng::Vec2 startScale, eng::Vec2 endScale, float useTime,
                                eng::Action<> callback = nullptr);
};
