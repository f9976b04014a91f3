/*
 * Moves an object in straight legs between waypoints, with a fresh random duration for each leg.
 * Loading keeps only names; Start resolves them to nodes and sets up the first leg, so properties
 * must be loaded before it. NextLeg fixes target and velocity, and Update applies that velocity
 * until the target is within one step, then asks for the next leg.
 */
#include "widgets/MoveByPath.h"

#include <cmath>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/ui/UiJson.h"

void MoveByPath::LoadProperties(const eng::Json& props) {
    if (auto it = props.find("path"); it != props.end() && it->is_array())
        for (auto& p : *it)
            if (p.is_string()) pathNames_.push_back(p.get<std::string>());
    objName_ = eng::JsonString(props, "obj", "");
    timeRange = eng::JsonVec2(props, "timeRange", timeRange);
    moveType = eng::JsonInt(props, "moveType", moveType);
}

void MoveByPath::Start() {
    eng::Node* base = node()->parent() ? node()->parent() : node();
    // Resolved names are added after waypoints already in path; a name that is not found is
    // skipped, so the legs around it join up.
    for (auto& name : pathNames_) {
        if (eng::Node* p = base->Find(name))
            path.emplace_back(p);
        else
            eng::Log("move by path: waypoint " + name + " not found under " + base->name);
    }
    if (!obj) obj.Reset(objName_.empty() ? node() : node()->Find(objName_));
    // A path needs two points to have a direction; with fewer the object stays where it is.
    if (path.size() < 2 || !obj) {
        if (!path.empty()) eng::Log("move by path: " + node()->name + " needs at least two waypoints");
        isCanMove = false;
        return;
    }
    NextLeg();
}

// Between calls _nowPosIndex names the target of the leg after the current one. With three points
// and moveType 1 the targets run 1, 2, then index 3 turns back to 1, 0, and index -1 turns forward
// to 1 again. Both turns rely on the two-point minimum checked in Start.
void MoveByPath::NextLeg() {
    auto count = static_cast<std::int32_t>(path.size());
    if (_nowPosIndex >= count) {
        if (moveType == 2) {
            _nowPosIndex = 0;
        } else {
            _nowPosIndex = count - 2;
            _moveIndexState = 1;
        }
    }
    if (_nowPosIndex < 0) {
        _nowPosIndex = 1;
        _moveIndexState = 0;
    }
    eng::Node* target = path[_nowPosIndex].Get();
    eng::Node* moved = obj.Get();
    if (!target || !moved) {
        isCanMove = false;
        return;
    }
    _nowTarget = target->GetLocalPosition();
    // A range of (3, 5) and a random value of 0.5 give 4 seconds; a reversed range such as (5, 3)
    // collapses to its first value, 5.
    float lo = timeRange.x, hi = std::max(timeRange.x, timeRange.y);
    float duration = lo + (hi - lo) * static_cast<float>(runtime().random.Value());
    if (duration <= 0) duration = 1e-3f;
    _nowSpeed = (_nowTarget - moved->GetLocalPosition()) * (1.f / duration);
    // Leftward movement gives 0 degrees and rightward a half turn. A leg of no length has no
    // direction, so the old rotation stays.
    if (_nowSpeed.x != 0 || _nowSpeed.y != 0)
        moved->rect.rotation = std::atan2(-_nowSpeed.y, -_nowSpeed.x) * 180.f / 3.14159265358979f;
    _nowPosIndex += _moveIndexState == 0 ? 1 : -1;
}

void MoveByPath::Update() {
    if (!isCanMove) return;
    eng::Node* moved = obj.Get();
    if (!moved) return;
    auto dt = static_cast<float>(runtime().clock.deltaTime);
    eng::Vec3 step = _nowSpeed * dt;
    eng::Vec3 d = _nowTarget - moved->GetLocalPosition();
    // Arrived when the rest of the way is shorter than this frame's step.
    if (d.x * d.x + d.y * d.y <= step.x * step.x + step.y * step.y) {
        // The object is not snapped to the waypoint; the next velocity is worked out from where it
        // really is, so the small gap does not add up over the legs.
        NextLeg();
        return;
    }
    moved->SetLocalPosition(moved->GetLocalPosition() + step);
}
