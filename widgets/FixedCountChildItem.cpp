/*
 * Ties a child node to its slot and entry indexes and moves it in world space; once the node is
 * gone, moving it does nothing.
 */
#include "widgets/FixedCountChildItem.h"

#include "engine/Node.h"

FixedCountChildItem::FixedCountChildItem(int pos, int data, eng::Node* child)
    : posIndex(pos), dataIndex(data), item(child) {}

eng::Vec3 FixedCountChildItem::position() const {
    eng::Node* n = item.Get();
    return n ? n->GetWorldPosition() : eng::Vec3{1, 1, 1};
}

void FixedCountChildItem::Setposition(eng::Vec3 p) {
    if (eng::Node* n = item.Get()) n->SetWorldPosition(p);
}

void FixedCountChildItem::Move(eng::Vec3 distance) {
    if (item.Get()) Setposition(position() + distance);
}
