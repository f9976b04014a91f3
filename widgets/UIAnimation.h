#pragma once
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/JsonFwd.h"
#include "engine/Ref.h"

// A flip-book: shows the object's children one at a time, a frame every interval, round and round.
class UIAnimation : public eng::Component {
public:
    std::vector<eng::Ref<eng::Node>> m_Children;
    std::int32_t m_CurFrameIndex = 0;
    float m_StartTime = 0;  // seconds gathered towards the next frame
    float m_TimeInterval = 0.05f;

    // Back to the first frame; what is shown changes at the next step.
    void Play() { m_CurFrameIndex = 0; }
    void Start() override;
    void Update() override;
    void LoadProperties(const eng::Json& props) override;
};
