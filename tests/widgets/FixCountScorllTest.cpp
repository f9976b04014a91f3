/*
 * Drives a list that keeps a fixed set of row children and hands the row leaving one end to the
 * data entry coming in at the other. Make builds the list, and its callbacks log data indexes into
 * created and rebound, so a test can tell a newly made row from a reused one. DataOrder reads back
 * which entries the rows hold, from front to back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Json.h"
#include "engine/Node.h"
#include "tests/support/Harness.h"
#include "widgets/FixCountScorll.h"

namespace {
struct ListFixture : ::testing::Test {
    test::Harness h;
    FixCountScorll* list = nullptr;
    std::vector<int> created, rebound;
    // The prefab, sizes and callbacks are set before InitFixCountScorll because that call already
    // makes the rows and fires onCreateChildItem; a handler set later would miss them.
    void Make(FixCountScorllAspect aspect, eng::Vec2 active) {
        list = h.rt().CreateRoot("List")->AddComponent<FixCountScorll>();
        list->childPrefab = std::make_shared<const eng::Json>(eng::Json::parse(R"({"name":"Row"})"));
        list->aspect = aspect;
        list->activeSize = active;
        list->childSize = {1, 1};
        list->onCreateChildItem = [this](int pos, int data, eng::Node* child) {
            EXPECT_EQ(pos, data);
            EXPECT_NE(child, nullptr);
            created.push_back(data);
        };
        list->onUpdateChildItemDataIndex = [this](int data, eng::Node*) { rebound.push_back(data); };
        list->InitFixCountScorll();
    }
    std::vector<int> DataOrder() const {
        std::vector<int> out;
        for (auto& it : list->childItems()) out.push_back(it.dataIndex);
        return out;
    }
};
}  // namespace

TEST_F(ListFixture, VerticalListKeepsVisiblePlusOneChildrenAndRecyclesTheFirstWhenScrolledUp) {
    Make(FixCountScorllAspect::vertical, {1, 5});
    ASSERT_EQ(list->childItems().size(), 6u);
    EXPECT_EQ(created, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_FLOAT_EQ(list->childItems()[0].position().y, 2.0f);  // top 2.5 minus half a child
    EXPECT_FLOAT_EQ(list->childItems()[5].position().y, -3.0f);

    // The row of entry 0 is re-bound to entry 6 and placed one child below the last row: -3 + 1.5
    // - 1 = -2.5.
    list->Move({0, 1.5f, 0});
    EXPECT_EQ(DataOrder(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(rebound, (std::vector<int>{6}));
    EXPECT_FLOAT_EQ(list->childItems()[5].position().y, -3.0f + 1.5f - 1.0f);
    for (std::size_t i = 0; i < list->childItems().size(); ++i) {
        EXPECT_EQ(list->childItems()[i].posIndex, static_cast<int>(i));
        EXPECT_FLOAT_EQ(list->childItems()[i].targetPos.y, 2.0f - static_cast<float>(i));
    }
    // Entry 1 now leads the list at 1 + 1.5 = 2.5, and FocusPos brings it onto its targetPos of 2.
    list->FocusPos();
    EXPECT_FLOAT_EQ(list->childItems()[0].position().y, 2.0f);

    // Scrolling back down past the top brings entry 0 back in front.
    list->Move({0, -1.5f, 0});
    EXPECT_EQ(DataOrder(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(h.rt().FindRoot("List")->childCount(), 6u);  // moved and re-bound, never made anew
}

TEST_F(ListFixture, HorizontalListRecyclesTheLastChildToTheFrontWhenScrolledRight) {
    Make(FixCountScorllAspect::horizontal, {3.5f, 1});
    ASSERT_EQ(list->childItems().size(), 5u);  // ceil(3.5) + 1
    list->Move({0.5f, 0, 0});
    // Data indexes are not clamped at zero, so the row brought to the front asks for entry -1.
    EXPECT_EQ(DataOrder(), (std::vector<int>{-1, 0, 1, 2, 3}));
    EXPECT_EQ(rebound, (std::vector<int>{-1}));
    list->canMove = false;
    list->Move({5, 0, 0});
    EXPECT_EQ(DataOrder(), (std::vector<int>{-1, 0, 1, 2, 3}));
}
