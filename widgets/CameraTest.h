#pragma once
#include <cstdint>

#include "engine/Component.h"

namespace eng {
struct Input;
}

// Fits the main camera to the screen: on a screen narrower than the reference 1334 x 750 it shows more
// height, so the whole reference width stays in view; on a wider one the reference height fills it.
class CameraTest : public eng::Component {
public:
    float m_RefenceWidth = 1334;
    float m_RefenceHeight = 750;
    std::int32_t m_OldScreenWidth = 0;
    std::int32_t m_OldScreenHeight = 0;
    eng::Input* m_Camera = nullptr;
    float m_CameraOldorthographicSize = 0;

    void Start() override;
    void Update() override;
    // The camera size for a screen, from the size at start.
    static float FitSize(float startSize, float refWidth, float refHeight, int width, int height);
};
