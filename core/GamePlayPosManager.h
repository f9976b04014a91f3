#pragma once
#include "core/SingleObject.h"
#include "engine/Action.h"

// Watches the back key and tells a single press from a double press.
class GamePlayPosManager : public SingleObject<GamePlayPosManager> {
public:
    bool canUseEscapeBack = true;
    float m_DoublePressInterval = 0.2f;
    float m_LastPressEscape = 0;
    bool m_IsWait = false;
    eng::Event<> onAnglePress;
    eng::Event<> onDoublePrss;

    void Update() override;
};
