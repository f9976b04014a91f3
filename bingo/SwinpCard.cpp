/*
 * Polls the pointer each frame and turns a press and release far enough apart vertically into one
 * page step for onSlide.
 */
#include "bingo/SwinpCard.h"

#include <cmath>

#include "engine/Runtime.h"

void SwinpCard::Init(const eng::Action<int>& slide, int maxCards) {
    onSlide = slide;
    currGameMaxCards = maxCards;
    lockSwinp = maxCards == 1;
}

void SwinpCard::Update() {
    if (lockSwinp) return;
    const eng::Input& in = runtime().input;
    if (in.pointerDownThisFrame) {
        onClickDown = in.pointerDownPosition.y;
        startDragPos = {in.pointerDownPosition.x, in.pointerDownPosition.y, 0};
        m_Pressed = true;
    }
    if (in.pointerUpThisFrame && m_Pressed) {
        m_Pressed = false;
        onClickUp = in.pointerUpPosition.y;
        endDragPos = {in.pointerUpPosition.x, in.pointerUpPosition.y, 0};
        // Screen y grows downwards: a larger release y is a swipe down.
        const float travel = onClickUp - onClickDown;
        // Sideways travel does not count. With yOffect at 150, a press at y 600 released at y 430
        // gives travel -170 and calls onSlide(1).
        if (std::abs(travel) >= yOffect && onSlide) onSlide(travel > 0 ? -1 : 1);
    }
}
