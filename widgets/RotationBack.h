#pragma once
#include "engine/Component.h"
#include "engine/JsonFwd.h"
#include "engine/Math.h"

// Turns its object at a constant speed (degrees per second). The UI is flat, so only the turn about
// the screen's axis (z) shows; x and y are kept for templates that set them.
class RotationBack : public eng::Component {
public:
    eng::Vec3 rotatSpeed{0, 0, 30};
    void Update() override;
    void LoadProperties(const eng::Json& props) override;
};
