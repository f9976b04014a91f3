/*
 * Adds the z speed, scaled by frame time, to the node's rotation on each update, so the turning
 * rate does not depend on the frame rate.
 */
#include "widgets/RotationBack.h"

#include <cmath>

#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/Runtime.h"

void RotationBack::LoadProperties(const eng::Json& props) {
    // Takes a single number as the z speed or an array of exactly three numbers; other shapes
    // leave the current speed unchanged.
    if (auto it = props.find("speed"); it != props.end()) {
        if (it->is_number()) {
            rotatSpeed = {0, 0, it->get<float>()};
        } else if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() &&
                   (*it)[2].is_number()) {
            rotatSpeed = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
        }
    }
}

void RotationBack::Update() {
    // From 350 degrees, 30 degrees per second over half a second gives 365, stored as 5.
    float r = node()->rect.rotation + rotatSpeed.z * static_cast<float>(runtime().clock.deltaTime);
    // Kept in one turn so a spinner left running for hours keeps its precision.
    node()->rect.rotation = std::fmod(r, 360.f);
}
