/*
 * Lays out a row or column of child nodes and recycles them as the list moves. InitFixCountScorll
 * works out the area's edges and the child count, then creates the children, which needs both.
 * Move shifts the children and then lets CheckOverSize look for a gap at either end; DoChange
 * fills it with the child from the opposite end. m_AllChildItems stays in display order
 * throughout, because its front and back stand for the two ends.
 */
#include "widgets/FixCountScorll.h"

#include <cmath>

#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/Template.h"

void FixCountScorll::LoadProperties(const nlohmann::json& props) {
    isAutoSize = eng::JsonBool(props, "isAutoSize", isAutoSize);
    canMove = eng::JsonBool(props, "canMove", canMove);
    if (eng::JsonInt(props, "aspect", static_cast<int>(aspect)) == 0) aspect = FixCountScorllAspect::horizontal;
    else aspect = FixCountScorllAspect::vertical;
    // The template is copied, so it does not depend on the lifetime of props.
    if (auto it = props.find("childPrefab"); it != props.end() && it->is_object())
        childPrefab = std::make_shared<const eng::Json>(*it);
}

void FixCountScorll::Start() {
    if (isAutoSize) AutoInit();
}

void FixCountScorll::AutoInit() {
    eng::Node* self = node();
    if (!self) return;
    // World size of one local unit: how far the transformed unit point lands from the origin.
    eng::Vec3 scale = self->TransformPoint({1, 1, 1}) - self->TransformPoint({0, 0, 0});
    eng::Vec2 own = self->Size();
    activeSize = {own.x * scale.x, own.y * scale.y};
    // Without a "rect" in the template, childSize keeps the value it already had.
    if (childPrefab && childPrefab->contains("rect") && (*childPrefab)["rect"].is_object()) {
        eng::RectTransform r;
        eng::LoadRect(r, (*childPrefab)["rect"]);
        childSize = {r.sizeDelta.x * scale.x, r.sizeDelta.y * scale.y};
    }
    InitFixCountScorll();
}

// With isAutoSize off, Start does nothing, so the owner sets the sizes and calls this. Attach
// onCreateChildItem first, since it fires in here, and call it once per list, as InitChild appends
// to m_AllChildItems.
void FixCountScorll::InitFixCountScorll() {
    InitScorllSize();
    InitChildCount();
    InitChild();
}

// Takes the node's position as the middle of the area: at y = 2 with height 6, the top is 5 and
// the bottom -1.
void FixCountScorll::InitScorllSize() {
    eng::Vec3 p = node() ? node()->GetWorldPosition() : eng::Vec3{};
    m_ScorllSize.x = p.y + activeSize.y / 2;
    m_ScorllSize.y = p.y - activeSize.y / 2;
    m_ScorllSize.z = p.x - activeSize.x / 2;
    m_ScorllSize.w = p.x + activeSize.x / 2;
}

// An area of 10 with children of 3 needs ceil(3.33) + 1 = 5; the extra child covers the gap while
// the end ones are partly outside.
void FixCountScorll::InitChildCount() {
    // A child size of zero would ask for endless children; one child is the sane floor.
    if (aspect == FixCountScorllAspect::horizontal)
        m_ChildCount = childSize.x > 0 ? static_cast<int>(std::ceil(activeSize.x / childSize.x)) + 1 : 1;
    else
        m_ChildCount = childSize.y > 0 ? static_cast<int>(std::ceil(activeSize.y / childSize.y)) + 1 : 1;
}

void FixCountScorll::InitChild() {
    if (!childPrefab) return;
    for (int posIndex = 0; posIndex < m_ChildCount; ++posIndex) {
        eng::Node* child = CreateChild(posIndex);
        m_AllChildItems.emplace_back(posIndex, posIndex, child);
        // The child is null when it could not be created, so handlers have to allow for that.
        onCreateChildItem(posIndex, posIndex, child);
    }
}

// Slot 0 lies flush with the top or left edge, and positions are child centres: with top 5 and
// child height 3, the slots are at y = 3.5, 0.5 and -2.5.
eng::Vec3 FixCountScorll::SlotPosition(int k) const {
    eng::Vec3 p = node() ? node()->GetWorldPosition() : eng::Vec3{};
    if (aspect == FixCountScorllAspect::horizontal)
        return {m_ScorllSize.z + childSize.x / 2 + childSize.x * k, p.y, p.z};
    return {p.x, m_ScorllSize.x - childSize.y / 2 - childSize.y * k, p.z};
}

eng::Node* FixCountScorll::CreateChild(int posIndex) {
    if (!childPrefab || !node()) return nullptr;
    eng::Node* child = eng::Instantiate(*childPrefab, node());
    if (!child) return nullptr;
    child->SetActive(true);
    child->SetWorldPosition(SlotPosition(posIndex));
    return child;
}

// Only the component along the list's direction counts. At most one child changes ends per call,
// so keep each step smaller than a child.
void FixCountScorll::Move(eng::Vec3 distance) {
    if (!canMove || m_AllChildItems.empty()) return;
    for (auto& it : m_AllChildItems) {
        if (aspect == FixCountScorllAspect::horizontal)
            it.MoveHori(distance.x);
        else
            it.MoveVert(distance.y);
    }
    CheckOverSize();
}

void FixCountScorll::CheckOverSize() {
    if (m_AllChildItems.empty()) return;
    const auto& first = m_AllChildItems.front();
    const auto& last = m_AllChildItems.back();
    if (aspect == FixCountScorllAspect::vertical) {
        float firstTop = first.position().y + childSize.y / 2;
        // True when nothing is missing at the top, so a gap can only be at the bottom. With top 5,
        // bottom -1 and children of 3 centred at 7, 4 and 1, the last one ends at -0.5, above the
        // bottom, and the first moves to y = -2.
        bool isAdd = !(firstTop < m_ScorllSize.x);
        if (last.position().y - childSize.y / 2 > m_ScorllSize.y)
            DoChange(isAdd);
        else if (firstTop < m_ScorllSize.x)
            DoChange(isAdd);
    } else {
        float firstLeft = first.position().x - childSize.x / 2;
        bool isAdd = !(firstLeft > m_ScorllSize.z);
        if (firstLeft > m_ScorllSize.z || last.position().x + childSize.x / 2 < m_ScorllSize.w) DoChange(isAdd);
    }
}

void FixCountScorll::DoChange(bool isAdd) {
    if (m_AllChildItems.empty()) return;
    const bool hori = aspect == FixCountScorllAspect::horizontal;
    FixedCountChildItem moved;
    if (isAdd) {
        moved = m_AllChildItems.front();
        m_AllChildItems.erase(m_AllChildItems.begin());
        // A list of one child is empty after the erase; the child then serves as its own
        // neighbour.
        const FixedCountChildItem& last = m_AllChildItems.empty() ? moved : m_AllChildItems.back();
        eng::Vec3 p = last.position();
        // Placed against the neighbour's current position rather than a slot, which keeps the
        // scroll offset.
        moved.Setposition(hori ? eng::Vec3{p.x + childSize.x, p.y, p.z} : eng::Vec3{p.x, p.y - childSize.y, p.z});
        moved.dataIndex = last.dataIndex + 1;
        m_AllChildItems.push_back(moved);
    } else {
        moved = m_AllChildItems.back();
        m_AllChildItems.pop_back();
        const FixedCountChildItem& first = m_AllChildItems.empty() ? moved : m_AllChildItems.front();
        eng::Vec3 p = first.position();
        moved.Setposition(hori ? eng::Vec3{p.x - childSize.x, p.y, p.z} : eng::Vec3{p.x, p.y + childSize.y, p.z});
        // There is no lower bound: before entry 0 comes -1, so handlers must cope with negative
        // indexes.
        moved.dataIndex = first.dataIndex - 1;
        m_AllChildItems.insert(m_AllChildItems.begin(), moved);
    }
    // Renumbered before the data callback, so a handler that reads the items finds current
    // posIndex values.
    UpdatePosIndex();
    onUpdateChildItemDataIndex(moved.dataIndex, moved.item.Get());
    UpdateTargetPos();
}

void FixCountScorll::UpdatePosIndex() {
    for (std::size_t i = 0; i < m_AllChildItems.size(); ++i) {
        m_AllChildItems[i].posIndex = static_cast<int>(i);
        onUpdateChildItemPosIndex(static_cast<int>(i), m_AllChildItems[i].item.Get());
    }
}

// Records where each child would rest without a scroll offset; nothing moves.
void FixCountScorll::UpdateTargetPos() {
    for (std::size_t i = 0; i < m_AllChildItems.size(); ++i)
        m_AllChildItems[i].targetPos = SlotPosition(static_cast<int>(i));
}

// Snaps the children onto their slots, dropping the scroll offset; entries stay bound and no
// callback fires.
void FixCountScorll::FocusPos() {
    for (std::size_t i = 0; i < m_AllChildItems.size(); ++i)
        m_AllChildItems[i].Setposition(SlotPosition(static_cast<int>(i)));
}
