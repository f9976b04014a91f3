/*
 * Feeds back-key releases to GamePlayPosManager and counts what it reports. Two releases within
 * 0.2 seconds make one double press; a lone release is held until that window has passed and only
 * then reported as a single. The fixture subscribes to both events before the first frames run,
 * and time moves only when a test steps the harness. The last test covers how the shared instance
 * is found, created and kept across scenes.
 */
#include <gtest/gtest.h>

#include "core/GamePlayPosManager.h"
#include "tests/support/Harness.h"

namespace {
struct BackKeyTest : ::testing::Test {
    test::Harness h;
    GamePlayPosManager* m = nullptr;
    int singles = 0, doubles = 0;
    std::vector<double> singleTimes;
    void SetUp() override {
        m = GamePlayPosManager::instance();
        m->onAnglePress += eng::Action<>([this] {
            ++singles;
            singleTimes.push_back(h.rt().time());
        });
        m->onDoublePrss += eng::Action<>([this] { ++doubles; });
        h.Frames(2);
    }
    // Releases the key, then lets `gap` seconds of frames pass.
    void Release(double gap) {
        h.PressBack();
        h.Frames(1);
        // The frame that delivers the key has already used up one frame of the gap, so only the
        // remainder is stepped.
        if (gap > 0) h.Step(gap - test::Harness::kFrame);
    }
};
}  // namespace

TEST_F(BackKeyTest, TwoReleasesWithinWindowAreOneDoublePress) {
    Release(0.1);
    Release(1);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(singles, 0);
}

TEST_F(BackKeyTest, SingleReleaseReportedOnFirstFrameAfterWindow) {
    h.PressBack();
    h.Frames(1);
    double released = h.rt().time();
    h.Step(1);
    ASSERT_EQ(singles, 1);
    EXPECT_GE(singleTimes[0] - released, 0.2 - 1e-6);  // the watcher keeps seconds in single precision
    // The end of the window is noticed on a frame, so the report may come up to one frame late.
    EXPECT_LE(singleTimes[0] - released, 0.2 + test::Harness::kFrame + 1e-6);
}

TEST_F(BackKeyTest, ThreeReleasesMakeADoubleThenASingle) {
    Release(0.1);
    Release(0.1);
    // The first two releases are used up as a pair, so the third opens a window of its own and the
    // long gap lets it run out as a single.
    Release(1);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(singles, 1);
}

TEST_F(BackKeyTest, WaitingReleaseHeldWhileWatcherIsOff) {
    h.PressBack();
    h.Frames(1);
    // The release is already registered when the watcher goes off. The window runs out meanwhile,
    // so the first frame after switching back on reports it.
    m->canUseEscapeBack = false;
    h.Step(1);
    EXPECT_EQ(singles, 0);
    m->canUseEscapeBack = true;
    h.Frames(1);
    EXPECT_EQ(singles, 1);
}

TEST(SingleObject, ExistingComponentIsAdoptedAndManagerNodePersists) {
    test::Harness h;
    // instance() takes over a component already in the scene, so no manager node is made for it.
    auto* placed = h.rt().CreateRoot("scene")->AddComponent<GamePlayPosManager>();
    EXPECT_EQ(GamePlayPosManager::instance(), placed);
    EXPECT_EQ(h.rt().FindRoot("[GameManager]"), nullptr);
    h.rt().LoadScene();
    h.Frames(1);
    auto* made = GamePlayPosManager::instance();  // the adopted one died with its scene
    eng::Node* holder = h.rt().FindRoot("[GameManager]");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(made->node(), holder);
    h.rt().LoadScene();
    h.Frames(1);
    EXPECT_EQ(GamePlayPosManager::instance(), made);  // the manager node survives scene changes
}
