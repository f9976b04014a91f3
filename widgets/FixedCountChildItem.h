#pragma once
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {
class Node;
}

// One recycled child of a fixed-count scroll list: where it sits in the list and which entry it shows.
class FixedCountChildItem {
public:
    FixedCountChildItem() = default;
    FixedCountChildItem(int posIndex, int dataIndex, eng::Node* item);

    int posIndex = 0;
    int dataIndex = 0;
    eng::Ref<eng::Node> item;
    eng::Vec3 moveHori{};
    eng::Vec3 moveVert{};
    eng::Vec3 targetPos{};
    eng::Vec3 starMovePos{};

    // The child's world position; (1, 1, 1) when the child is gone.
    eng::Vec3 position() const;
    void Setposition(eng::Vec3 p);
    void Move(eng::Vec3 distance);
    void MoveHori(float d) { Move({d, 0, 0}); }
    void MoveVert(float d) { Move({0, d, 0}); }
};
