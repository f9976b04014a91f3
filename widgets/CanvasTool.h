#pragma once
#include "engine/Component.h"

// Chooses how the canvas matches the screen: by width on screens narrower than the reference shape
// (1334 / 750), by height otherwise, so the reference area is always wholly in view.
class CanvasTool : public eng::Component {
public:
    static constexpr float kReferenceAspect = 1.7786666f;
    static bool IsNeedAdjust(int device_width, int device_height) { return true; }
    // 0 (match width) or 1 (match height) for a screen.
    static float MatchFor(int width, int height);

    void Start() override;
    // A desktop window can change shape while the game runs: the choice follows it.
    void Update() override;

private:
    void Adjust();
    int seenWidth_ = 0, seenHeight_ = 0;
};
