#pragma once
#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/Math.h"

// Tells a vertical swipe over the cards: a press and a release at least yOffect pixels apart turn the
// page (+1 when the pointer went up, -1 when it went down). Locked with a single page.
class SwinpCard : public eng::Component {
public:
    eng::Action<int> onSlide;
    int currGameMaxCards = 0;
    bool lockSwinp = false;
    float xOffect = 100;
    float yOffect = 150;
    eng::Vec3 startDragPos{};
    eng::Vec3 endDragPos{};
    float onClickDown = 0;
    float onClickUp = 0;

    void Init(const eng::Action<int>& slide, int maxCards);
    void Update() override;
    std::shared_ptr<eng::Component> Clone() const override { return CloneAs<SwinpCard>(); }

private:
    bool m_Pressed = false;
};
