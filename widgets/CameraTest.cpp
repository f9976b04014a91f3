/*
 * Remembers the orthographic size found at start and, when the screen's pixel size differs from
 * the last one seen, derives the new size from that remembered value, so repeated resizes do not
 * compound.
 */
#include "widgets/CameraTest.h"

#include "engine/Runtime.h"

float CameraTest::FitSize(float startSize, float refWidth, float refHeight, int width, int height) {
    if (width <= 0 || height <= 0 || refHeight <= 0) return startSize;
    float ref = refWidth / refHeight;
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    // At 1000 x 750 against 1334 x 750, ref is 1.7787 and aspect 1.3333, so the size grows 1.334
    // times.
    return startSize * (aspect > ref ? 1.f : ref / aspect);
}

void CameraTest::Start() {
    m_Camera = &runtime().input;
    m_CameraOldorthographicSize = m_Camera->orthographicSize;
}

void CameraTest::Update() {
    if (!m_Camera) return;
    int w = m_Camera->screenWidth, h = m_Camera->screenHeight;
    if (w == m_OldScreenWidth && h == m_OldScreenHeight) return;
    m_OldScreenWidth = w;
    m_OldScreenHeight = h;
    m_Camera->orthographicSize = FitSize(m_CameraOldorthographicSize, m_RefenceWidth, m_RefenceHeight, w, h);
}
