#pragma once
#include "engine/Component.h"

namespace eng {
class Animator;
}

// Plays an object's default animation forwards or backwards (a popup that opens, then closes the same way).
class AnimationExtent : public eng::Component {
public:
    // From the clip's start at speed 1; nothing without an animator or a default clip.
    static void OrderPlay(eng::Animator* animation);
    // From the clip's end at speed -1.
    static void ReserverPlay(eng::Animator* animation);
};
