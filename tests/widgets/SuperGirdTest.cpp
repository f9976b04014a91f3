/*
 * Exercises a grid of evenly spaced nodes: how it is laid out, how a point is matched to a node,
 * and how a press and release on the screen becomes a click. The fixture adds a grid to a root
 * node and records clicks, but each test must call InitGird itself, since size, spacing and origin
 * differ.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Input.h"
#include "tests/support/Harness.h"
#include "widgets/SuperGird.h"

namespace {
// Names one concrete instance of the template, so that it can be added as a component.
struct Grid : SuperGird<GirdNode> {};

struct GridFixture : ::testing::Test {
    test::Harness h;
    Grid* grid = nullptr;
    std::vector<std::pair<int, int>> clicks;
    void SetUp() override {
        grid = h.rt().CreateRoot("Grid")->AddComponent<Grid>();
        grid->onGirdClick = [this](int x, int y) { clicks.push_back({x, y}); };
    }
};
}  // namespace

TEST_F(GridFixture, BuildsLatticeWithToleranceAndScreenBasedTapRange) {
    grid->InitGird(3, 2, 1.0f, 0.5f, {-1, -1, 0});
    EXPECT_EQ(grid->hc(), 3);
    EXPECT_EQ(grid->vc(), 2);
    EXPECT_FLOAT_EQ(grid->missRange().x, 0.3f);
    EXPECT_FLOAT_EQ(grid->missRange().y, 0.15f);
    EXPECT_FLOAT_EQ(grid->m_ClickMissRange, 13.0f);  // 1334 / 100, whole pixels
    ASSERT_NE(grid->At(2, 1), nullptr);
    // Node (2, 1) sits at the origin plus index times spacing: x = -1 + 2 * 1 = 1 and y = -1 + 1 *
    // 0.5 = -0.5.
    EXPECT_EQ(grid->At(2, 1)->pos, (eng::Vec3{1, -0.5f, 1}));
    EXPECT_EQ(grid->At(3, 0), nullptr);
    EXPECT_EQ(grid->At(0, -1), nullptr);
    grid->ReInitGirdPos({0, 0, 0});
    EXPECT_EQ(grid->At(2, 1)->pos, (eng::Vec3{2, 0.5f, 1}));
    int segments = 0;
    grid->DrawGrid([&](eng::Vec3, eng::Vec3) { ++segments; });
    // Three columns with one gap each and two rows with two gaps each make 7 segments.
    EXPECT_EQ(segments, 3 * 1 + 2 * 2);
}

TEST_F(GridFixture, DefaultMappingSnapsToNearestNodeWithinTolerance) {
    // Width 100 and a miss range of 30, in the grid's own units.
    grid->InitGird(4, 4, 100, 100, {0, 0, 0});
    struct Case {
        float x, y;
        bool hit;
        int h, v;
    };
    // The rows sit on both sides of the limit: 320 is 20 past the last node and hits, 331 is 31
    // past it and misses, and 50 is too far from both neighbours.
    const Case cases[] = {
        {20, 0, true, 0, 0},    {80, 0, true, 1, 0},    {50, 0, false, 0, 0},  {-20, 0, true, 0, 0},
        {-31, 0, false, 0, 0},  {320, 0, true, 3, 0},   {331, 0, false, 0, 0}, {120, 290, true, 1, 3},
        {120, 250, false, 0, 0}, {200, 175, true, 2, 2},
    };
    for (const auto& c : cases) {
        // No case expects -9, so a hit that left the outputs unwritten would fail.
        int hh = -9, vv = -9;
        bool hit = grid->MapToNode(c.x, c.y, hh, vv);
        EXPECT_EQ(hit, c.hit) << c.x << "," << c.y;
        if (hit && c.hit) {
            EXPECT_EQ(hh, c.h) << c.x << "," << c.y;
            EXPECT_EQ(vv, c.v) << c.x << "," << c.y;
        }
    }
}

TEST_F(GridFixture, TapIsAPressAndReleaseWithinOnePercentOfTheScreen) {
    grid->InitGird(5, 5, 1.0f, 1.0f, {-2, -2, 0});
    const eng::Vec2 onNode = eng::WorldToScreen(h.rt().input, {1, 0, 0});  // node (3, 2)
    h.TapScreen(onNode);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], (std::pair<int, int>{3, 2}));

    // Dragged 14 px: more than 1334 / 100 whole pixels, so not a tap.
    h.rt().input.Queue(eng::Input::EventType::PointerDown, onNode);
    h.Frames(1);
    h.rt().input.Queue(eng::Input::EventType::PointerUp, onNode + eng::Vec2{14, 0});
    h.Frames(1);
    EXPECT_EQ(clicks.size(), 1u);

    // An unbuilt grid ignores taps altogether.
    Grid* unbuilt = h.rt().CreateRoot("Other")->AddComponent<Grid>();
    int other = 0;
    unbuilt->onGirdClick = [&](int, int) { ++other; };
    h.TapScreen(onNode);
    EXPECT_EQ(other, 0);
    // The tap that the unbuilt grid ignored did reach the first grid, which shows it was really
    // delivered.
    EXPECT_EQ(clicks.size(), 2u);
}
