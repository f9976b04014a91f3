/*
 * A first release of the back key only starts the wait; a second inside the interval raises
 * onDoublePrss, and once the interval has passed without one, onAnglePress is raised.
 */
#include "core/GamePlayPosManager.h"

void GamePlayPosManager::Update() {
    if (!canUseEscapeBack) return;  // a waiting release stays waiting
    const float now = static_cast<float>(runtime().clock.time);
    if (runtime().input.backKeyUpThisFrame) {
        if (m_IsWait && now - m_LastPressEscape < m_DoublePressInterval) {
            m_IsWait = false;
            onDoublePrss.Invoke();
            return;
        }
        m_IsWait = true;
        m_LastPressEscape = now;
    }
    if (m_IsWait && now - m_LastPressEscape > m_DoublePressInterval) {
        m_IsWait = false;
        onAnglePress.Invoke();
    }
}
