#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/JsonFwd.h"
#include "engine/Math.h"
#include "engine/Ref.h"

// Moves an object along waypoints, each leg taking a random time from timeRange: back and forth
// (moveType 1: 1, 2, ..., last, last-1, ..., 0, 1, ...) or round (moveType 2: 1, ..., last, 0, 1, ...).
// The moved object turns so its right side trails (pictures that face left look where they go).
// Templates name the waypoints by path from the component's parent ("path": ["P0", "P1"]) and the moved
// object by path from its own node ("obj", empty for itself).
class MoveByPath : public eng::Component {
public:
    std::vector<eng::Ref<eng::Node>> path;
    eng::Ref<eng::Node> obj;
    eng::Vec2 timeRange{3, 5};
    std::int32_t moveType = 1;
    std::int32_t _nowPosIndex = 1;
    std::int32_t _moveIndexState = 0;  // 0 forward, 1 backward
    bool isCanMove = true;
    eng::Vec3 _nowTarget{};
    eng::Vec3 _nowSpeed{};

    void Start() override;
    void Update() override;
    void LoadProperties(const eng::Json& props) override;

private:
    void NextLeg();
    std::vector<std::string> pathNames_;
    std::string objName_;
};
