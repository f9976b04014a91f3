/*
 * Flips through the node's children by toggling which one is active. Start takes the list of
 * children and shows the first, so children added later are not part of the cycle. Update gathers
 * frame time and spends it one interval per flip.
 */
#include "widgets/UIAnimation.h"

#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/ui/UiJson.h"

void UIAnimation::LoadProperties(const eng::Json& props) {
    m_TimeInterval = eng::JsonFloat(props, "interval", m_TimeInterval);
}

void UIAnimation::Start() {
    m_Children.clear();
    for (auto& c : node()->children()) m_Children.emplace_back(c.get());
    for (std::size_t i = 0; i < m_Children.size(); ++i)
        if (auto* n = m_Children[i].Get()) n->SetActive(i == 0);
    m_CurFrameIndex = 0;
}

void UIAnimation::Update() {
    // An interval of zero or less would never use up the gathered time, and the loop below would
    // not end.
    if (m_Children.empty() || m_TimeInterval <= 0) return;
    auto count = static_cast<std::int32_t>(m_Children.size());
    m_StartTime += static_cast<float>(runtime().clock.deltaTime);
    // A long frame may owe several flips; each hides the one before it.
    while (m_StartTime + 1e-6f >= m_TimeInterval) {
        // The remainder is kept: 0.12 seconds at an interval of 0.05 makes two flips and carries
        // 0.02 over.
        m_StartTime -= m_TimeInterval;
        ++m_CurFrameIndex;
        if (auto* n = m_Children[((m_CurFrameIndex - 1) % count + count) % count].Get()) n->SetActive(false);
        if (auto* n = m_Children[m_CurFrameIndex % count].Get()) n->SetActive(true);
    }
}
