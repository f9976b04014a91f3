#pragma once
#include "engine/Component.h"
#include "engine/Json.h"
#include "engine/Math.h"

// Sizes its canvas to the screen in reference units, so stretched layouts reach the screen's edges at
// any shape: the screen is matched to the reference by width (0), by height (1) or in between.
class CanvasScaler : public eng::Component {
public:
    eng::Vec2 referenceResolution{1334, 750};
    float matchWidthOrHeight = 1;

    // The canvas size for a screen of w x h pixels.
    eng::Vec2 CanvasSize(int w, int h) const;
    void Awake() override { Apply(); }
    void Update() override { Apply(); }
    void LoadProperties(const eng::Json& props) override;

private:
    void Apply();
};
