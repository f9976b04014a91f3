#pragma once
#include <memory>
#include <vector>

#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/JsonFwd.h"
#include "engine/Math.h"
#include "widgets/FixedCountChildItem.h"

enum class FixCountScorllAspect : int {
    horizontal = 0,
    vertical = 1,
};

// A scroll list over an unbounded run of entries that keeps only enough children to fill its visible
// area plus one: a child that leaves one side is moved to the other and re-bound to the next entry.
// Sizes and positions are world units.
class FixCountScorll : public eng::Component {
public:
    // The visible area's edges: x top, y bottom, z left, w right.
    struct Edges {
        float x = 0, y = 0, z = 0, w = 0;
    };

    bool isAutoSize = false;
    std::shared_ptr<const eng::Json> childPrefab;  // the child template
    eng::Vec2 activeSize{1, 1};
    eng::Vec2 childSize{1, 1};
    FixCountScorllAspect aspect = FixCountScorllAspect::vertical;
    eng::Action<int, int, eng::Node*> onCreateChildItem;       // (posIndex, dataIndex, child)
    eng::Action<int, eng::Node*> onUpdateChildItemDataIndex;   // (dataIndex, child)
    eng::Action<int, eng::Node*> onUpdateChildItemPosIndex;    // (posIndex, child)
    bool canMove = true;
    std::vector<FixedCountChildItem> m_AllChildItems;  // display order: first = top or left
    Edges m_ScorllSize;
    int m_ChildCount = 0;

    void Start() override;
    void LoadProperties(const nlohmann::json& props) override;

    void InitFixCountScorll();
    void AutoInit();
    void InitScorllSize();
    void InitChildCount();
    void InitChild();
    eng::Node* CreateChild(int posIndex);
    void Move(eng::Vec3 distance);
    void CheckOverSize();
    void DoChange(bool isAdd);
    void UpdatePosIndex();
    void UpdateTargetPos();
    void FocusPos();
    const std::vector<FixedCountChildItem>& childItems() const { return m_AllChildItems; }

    // World position of slot k.
    eng::Vec3 SlotPosition(int k) const;
};
