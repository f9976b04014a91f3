/*
 * Checks that the canvas and the camera agree on the visible area at several screen shapes, that
 * the lobby stays on screen and tappable there, and that the small page widgets show the right
 * state. The screen size is written into the harness input, frames are run so the components
 * react, and the results are read from the nodes. Tests that need the lobby start the game and go
 * past loading first; the others build just the nodes they use.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/ui/Image.h"
#include "tests/support/Harness.h"
#include "tests/support/LoopScreens.h"
#include "tests/support/TempDir.h"
#include "widgets/CameraTest.h"
#include "widgets/CanvasScaler.h"
#include "widgets/CanvasTool.h"
#include "widgets/PointController.h"
#include "widgets/TabsController.h"
#include "widgets/UpdatePrefab.h"

namespace {
TEST(ScreenFit, NarrowScreensMatchByWidthAndShowMoreHeight) {
    // Expected results for one screen. For 1024x768 the aspect 1.333 is below the reference 1334 /
    // 750 = 1.7787, so match is 0, the canvas stays 1334 wide and becomes 768 * 1334 / 1024 =
    // 1000.5 high, and the camera size is half of that at 100 canvas units per world unit: 5.0025.
    struct Case {
        int w, h;
        float match;      // how the canvas matches the screen
        float camera;     // camera size from the reference 3.75
        float canvasW, canvasH;
    } cases[] = {
        {1334, 750, 1, 3.75f, 1334, 750},
        {1280, 720, 0, 3.75f * (1334.f / 750) / (1280.f / 720), 1334, 720 * 1334.f / 1280},  // 1.7778 < 1.7787
        {1024, 768, 0, 1000.5f / 200, 1334, 1000.5f},
        {2340, 1080, 1, 3.75f, 2340 * 750.f / 1080, 750},
        {2560, 1080, 1, 3.75f, 2560 * 750.f / 1080, 750},
        {750, 1334, 0, 3.75f * (1334.f / 750) / (750.f / 1334), 1334, 1334 * 1334.f / 750},  // held upright
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // A new harness per case keeps one screen's camera size from leaking into the next. The
        // screen size is set before the components are added, so they start with it.
        test::Harness h;
        h.rt().input.screenWidth = c.w;
        h.rt().input.screenHeight = c.h;
        eng::Node* canvas = h.rt().CreateRoot("Canvas");
        canvas->AddComponent<CanvasTool>();
        auto* scaler = canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<CameraTest>();
        h.Frames(2);
        EXPECT_EQ(scaler->matchWidthOrHeight, c.match);
        EXPECT_NEAR(h.rt().input.orthographicSize, c.camera, 1e-3f);
        EXPECT_NEAR(canvas->Size().x, c.canvasW, 0.05f);
        EXPECT_NEAR(canvas->Size().y, c.canvasH, 0.05f);
        // The camera shows exactly the canvas: its corners are the screen's corners.
        eng::Vec2 corner = eng::WorldToScreen(h.rt().input, {canvas->Size().x * 0.005f, canvas->Size().y * 0.005f, 0});
        // Multiplying by 0.005 takes half the canvas and converts it to world units: 1334 by 750
        // gives (6.67, 3.75). That is the top right corner, which lands at y = 0 because screen y
        // grows downward.
        EXPECT_NEAR(corner.x, c.w, 0.5f);
        EXPECT_NEAR(corner.y, 0, 0.5f);
    }
}

TEST(ScreenFit, FollowsTheWindowWhenItChangesShape) {
    test::Harness h;
    eng::Node* canvas = h.rt().CreateRoot("Canvas");
    canvas->AddComponent<CanvasTool>();
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<CameraTest>();
    h.Frames(2);
    EXPECT_NEAR(h.rt().input.orthographicSize, 3.75f, 1e-4f);
    h.rt().input.screenWidth = 1024;
    h.rt().input.screenHeight = 768;
    h.Frames(2);
    EXPECT_NEAR(h.rt().input.orthographicSize, 1000.5f / 200, 1e-3f);
    EXPECT_NEAR(canvas->Size().y, 1000.5f, 0.05f);
    // Going from the narrow screen straight to a wide one would expose a camera size scaled from
    // the last result: it would start from 5.0025 and not return to 3.75.
    h.rt().input.screenWidth = 2560;
    h.rt().input.screenHeight = 1080;
    h.Frames(2);
    EXPECT_NEAR(h.rt().input.orthographicSize, 3.75f, 1e-4f);  // from the size it started with
    EXPECT_NEAR(canvas->Size().y, 750, 0.05f);
}

// The lobby at three device shapes: nothing of the reference area is cut off, the bars reach the
// screen's edges, and a tap still lands on the button under it.
TEST(ScreenFit, LobbyFitsAtAnyShapeAndTapsStillLand) {
    for (auto [w, hgt] : {std::pair{1024, 768}, std::pair{1334, 750}, std::pair{2560, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
        test::Harness h({.startGame = true});
        h.rt().input.screenWidth = w;
        h.rt().input.screenHeight = hgt;
        test::loop::PastLoading(h);
        const std::string center = "Canvas/UIRoot/DaTing/Content/Center";
        eng::Node* right = h.Find(center + "/Right");
        ASSERT_NE(right, nullptr);
        eng::Vec2 s = eng::WorldToScreen(h.rt().input, right->GetWorldPosition());
        EXPECT_GT(s.x, 0);
        EXPECT_LT(s.x, w);
        EXPECT_GT(s.y, 0);
        EXPECT_LT(s.y, hgt);
        auto* tabs = h.Find(center + "/Light")->GetComponent<TabsController>();
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->lastPos, 0);
        ASSERT_TRUE(h.Tap(center + "/Right"));
        // The page change is given a second of stepped time before the tab index is read.
        h.Step(1.0);
        EXPECT_EQ(tabs->lastPos, 1) << "the tap on the next-page arrow missed";
    }
}

TEST(Tabs, OneTabIsLitAfterEachPageChange) {
    test::Harness h({.startGame = true});
    test::loop::PastLoading(h);
    const std::string center = "Canvas/UIRoot/DaTing/Content/Center";
    eng::Node* light = h.Find(center + "/Light");
    ASSERT_NE(light, nullptr);
    auto lit = [&] {
        std::string s;
        // Reads the active state of each tab's second child as one digit, so "10" means the first
        // tab is lit and the second is not.
        for (auto& t : light->GetComponent<TabsController>()->allTaps) s += t->GetChild(1)->activeSelf() ? "1" : "0";
        return s;
    };
    EXPECT_EQ(lit(), "10");
    ASSERT_TRUE(h.Tap(center + "/Right"));
    h.Step(1.0);
    EXPECT_EQ(lit(), "01");
    ASSERT_TRUE(h.Tap(center + "/Left"));
    h.Step(1.0);
    EXPECT_EQ(lit(), "10");
    // Asking for the lit tab again with shuff changes nothing; without it, it lights the same one.
    light->GetComponent<TabsController>()->ShowTabs(0, true);
    EXPECT_EQ(lit(), "10");
}

TEST(Indicators, DotsAppearOneASecondThenAllGoOut) {
    test::Harness h;
    eng::Node* dots = h.rt().CreateRoot("Dots");
    for (int i = 0; i < 3; ++i) dots->CreateChild("d" + std::to_string(i))->AddComponent<eng::Image>();
    auto* pc = dots->AddComponent<PointController>();
    h.Frames(1);
    ASSERT_EQ(pc->FrameCount(), 3);
    pc->InitPlay();
    pc->IsPlaying = true;
    auto shown = [&] {
        std::string s;
        for (auto& img : pc->ImageSource) s += img->enabled ? "1" : "0";
        return s;
    };
    std::string seen = shown();
    for (int second = 0; second < 5; ++second) {
        // One frame more than a second, so rounding in the summed frame times cannot leave a step
        // just short of the next change.
        h.Step(1.0 + test::Harness::kFrame);
        seen += " " + shown();
    }
    // The pattern repeats every four seconds: three steps light one more dot each, and the fourth
    // puts them all out. The leading 000 is the state right after InitPlay.
    EXPECT_EQ(seen, "000 100 110 111 000 100");
    pc->Loop = false;
    // From 100 it takes two more seconds to reach 111. Without Loop the run ends there with the
    // dots still lit, and 3.5 seconds goes well past that point.
    h.Step(3.5);
    EXPECT_FALSE(pc->IsPlaying);
    EXPECT_EQ(shown(), "111");
}

TEST(Indicators, PlaceholderBecomesItsTemplateInPlace) {
    test::TempDir dir;
    dir.Write("prefabs/dot.json", R"({"name": "Dot", "image": {"shape": "circle"}})");
    test::Harness h({.assetsRoot = dir.path.string()});
    eng::Node* parent = h.rt().CreateRoot("Row");
    parent->CreateChild("A");
    eng::Node* slot = parent->CreateChild("Slot");
    slot->rect.anchoredPosition = {40, -10};
    // The path is relative to the assets root and has no extension; it resolves to the
    // prefabs/dot.json written above.
    slot->AddComponent<UpdatePrefab>()->prefabe = "prefabs/dot";
    // Held as a Ref because the slot is expected to be destroyed during the frames below. The Ref
    // then tests false, while the raw pointer would dangle.
    eng::Ref<eng::Node> slotRef(slot);
    parent->CreateChild("B");
    h.Frames(2);
    ASSERT_EQ(parent->childCount(), 3u);
    EXPECT_EQ(parent->GetChild(1)->name, "Dot");
    EXPECT_EQ(parent->GetChild(1)->rect.anchoredPosition, (eng::Vec2{40, -10}));
    EXPECT_FALSE(slotRef);
}
}  // namespace
