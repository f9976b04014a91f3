/*
 * Drives SchudleManger by stepping game time and checks which callbacks ran and when. The
 * fixture's harness advances the frames, and a Target bound into an Action notes the time of each
 * call; one test ticks a bare runtime itself to get exact frame times. The Action is the key: a
 * tracked call is cancelled, paused and looked up by the callback it was set with, so tests keep
 * one Action and reuse it.
 */
#include <gtest/gtest.h>

#include "core/SchudleManger.h"
#include "tests/support/Harness.h"

using eng::Action;

namespace {
// A bound callback target that records the game time of each call.
struct Target : eng::Component {
    std::vector<double> calls;
    // Runs within the call, so a test can use the scheduler while this entry is being served.
    std::function<void()> inside;
    void F() {
        calls.push_back(runtime().time());
        if (inside) inside();
    }
    // Stored negated, so a G call can be told from an F call in the one list.
    void G() { calls.push_back(-runtime().time()); }
};

struct SchedulerTest : ::testing::Test {
    test::Harness h;
    Target* t = nullptr;
    SchudleManger* s = nullptr;
    Action<> f;
    void SetUp() override {
        t = h.rt().CreateRoot("target")->AddComponent<Target>();
        s = SchudleManger::instance();
        f = Action<>::Of(t, &Target::F);
    }
    static constexpr double kFrame = test::Harness::kFrame;
};
}  // namespace

TEST_F(SchedulerTest, SecondScheduleOfPendingCallbackIsIgnored) {
    s->Schudle(f, 1);
    h.Step(0.5);
    s->Schudle(f, 1);
    // Runs to 2.5 s, past the 1.5 s at which the second request would have run had it been
    // accepted.
    h.Step(2);
    ASSERT_EQ(t->calls.size(), 1u);
    EXPECT_NEAR(t->calls[0], 1.0, kFrame + 1e-6);
}

TEST_F(SchedulerTest, LoopCounts) {
    struct Case {
        int loopCount;
        size_t calls;
    };
    // A count of 3 gives calls about 0.2, 0.4 and 0.6 s after the start; 0 and 1 both give a
    // single call. A finished loop gives up its entry, so the next case can schedule the same
    // callback.
    for (Case c : {Case{3, 3}, Case{0, 1}, Case{1, 1}}) {
        t->calls.clear();
        double start = h.rt().time();
        s->Schudle(f, 0.2f, true, c.loopCount);
        h.Step(2);
        ASSERT_EQ(t->calls.size(), c.calls) << "loopCount " << c.loopCount;
        EXPECT_NEAR(t->calls[0] - start, 0.2, kFrame + 1e-6);
        for (size_t i = 1; i < t->calls.size(); ++i) EXPECT_NEAR(t->calls[i] - t->calls[i - 1], 0.2, kFrame + 1e-6);
        EXPECT_FALSE(s->IsScheduled(f));
    }
}

TEST_F(SchedulerTest, ZeroDelayRunsInALaterFrameAndSelfRescheduleIsIgnored) {
    // The entry still counts as pending while its callback runs, so this request is dropped; if
    // accepted, it would give a second call within the 3 s.
    t->inside = [&] { s->Schudle(f, 1); };
    s->Schudle(f, 0);
    EXPECT_TRUE(t->calls.empty());
    h.Step(3);
    EXPECT_EQ(t->calls.size(), 1u);
}

// A call runs in the first frame whose time has reached its own, and never in the frame it was set in:
// one due exactly at a frame's time runs in that frame, one set with no delay from an update waits for the
// next frame (as a routine started there would).
TEST(Scheduler, ACallRunsInTheFirstFrameThatReachesItsTimeButNotInTheFrameItWasSetIn) {
    eng::Runtime rt;
    eng::Runtime::Scope scope(rt);
    rt.echoLog = false;
    SchudleManger* s = SchudleManger::instance();
    auto* t = rt.CreateRoot("target")->AddComponent<Target>();
    const Action<> f = Action<>::Of(t, &Target::F);
    // Frames a sixteenth of a second long keep every time exact.
    constexpr double kStep = 0.0625;
    rt.Tick(kStep);
    // Set at 0.0625, so due at 0.1875: the frame at 0.125 is too early and the next one meets the
    // time exactly.
    s->Schudle(f, 0.125f);
    rt.Tick(kStep);
    EXPECT_TRUE(t->calls.empty());
    rt.Tick(kStep);
    EXPECT_EQ(t->calls, std::vector<double>{0.1875});

    struct SetsACallInItsUpdate : eng::Component {
        Action<> call;
        void Update() override {
            if (call) SchudleManger::instance()->Schudle(call, 0);
            call = {};
        }
    };
    t->calls.clear();
    rt.CreateRoot("setter")->AddComponent<SetsACallInItsUpdate>()->call = f;
    // This frame, at 0.25, sets the call with no delay; it runs in the next one, at 0.3125.
    rt.Tick(kStep);
    EXPECT_TRUE(t->calls.empty()) << "ran in the frame it was set in";
    rt.Tick(kStep);
    EXPECT_EQ(t->calls, std::vector<double>{0.3125});
}

TEST_F(SchedulerTest, UnscheduleCancelsAndRescheduleRunsAtFirstTime) {
    s->Schudle(f, 1);
    h.Step(0.5);
    s->UnSchudle(f);
    h.Step(2);
    EXPECT_TRUE(t->calls.empty());

    double start = h.rt().time();
    s->Schudle(f, 1);
    s->UnSchudle(f);
    // The 1 s wait begun first outlives UnSchudle and serves this new entry, so the call comes at
    // about 1 s, not 5. Stepping 7 s shows that no second call follows.
    s->Schudle(f, 5);
    h.Step(7);
    ASSERT_EQ(t->calls.size(), 1u);
    EXPECT_NEAR(t->calls[0] - start, 1.0, kFrame + 1e-6);
}

TEST_F(SchedulerTest, UntrackedCallsRunEveryTime) {
    s->MustExecuteSchudle(f, 1);
    s->MustExecuteSchudle(f, 1);
    s->MustExecuteSchudle(nullptr, 1);
    h.Step(1.5);
    EXPECT_EQ(t->calls.size(), 2u);
}

TEST_F(SchedulerTest, ClearAllDropsEveryPendingCall) {
    std::vector<Target*> targets;
    for (int i = 0; i < 10; ++i) {
        targets.push_back(h.rt().CreateRoot("t")->AddComponent<Target>());
        s->Schudle(Action<>::Of(targets.back(), &Target::F), 0.1f * (i + 1));
    }
    // The delays run from 0.1 to 1.0 s, so the 2 s step below would reach any call left over.
    s->ClearAll();
    h.Step(2);
    for (auto* x : targets) EXPECT_TRUE(x->calls.empty());
}

TEST_F(SchedulerTest, PausedLoopHoldsUntilResumed) {
    s->Schudle(f, 0.2f, true, 3);
    h.Step(0.25);
    ASSERT_EQ(t->calls.size(), 1u);
    // Set at about 0.25 s, during the wait that ends near 0.4 s. That second call still runs, and
    // the pause holds back the third.
    s->StopLoopSchudle(f);
    h.Step(1);
    EXPECT_EQ(t->calls.size(), 2u);  // the pause set during a wait does not stop that wait's call
    s->StartLoopSchudle(f, 99, 99);    // resumes; the other arguments are ignored
    h.Step(1);
    EXPECT_EQ(t->calls.size(), 3u);
    EXPECT_FALSE(s->IsScheduled(f));
}

TEST_F(SchedulerTest, FailingCallbackLosesOnlyItsEntry) {
    auto g = Action<>::Of(t, &Target::G);
    Action<> bad([] { throw std::runtime_error("boom"); });
    // Due before g, so g running shows that the exception does not stop later calls.
    s->Schudle(bad, 0.1f);
    s->Schudle(g, 0.2f);
    h.Step(0.5);
    EXPECT_FALSE(s->IsScheduled(bad));
    EXPECT_EQ(t->calls.size(), 1u);
    EXPECT_TRUE(h.Logged("scheduled call failed"));
}

TEST_F(SchedulerTest, CallbackOfDestroyedScreenStillRunsSafely) {
    eng::Node* screen = h.rt().CreateRoot("screen");
    auto* owner = screen->AddComponent<Target>();
    auto keep = owner->shared_from_this();  // read it after the entry lets go
    eng::Ref<eng::Node> ref(screen);
    s->Schudle(Action<>::Of(owner, &Target::F), 0.5f);
    eng::Destroy(screen);
    h.Step(1);
    EXPECT_EQ(owner->calls.size(), 1u);  // the entry kept the object alive
    EXPECT_FALSE(ref);
}

TEST_F(SchedulerTest, ConditionFacilityRegistersNothing) {
    s->LoopSchudle([] { return true; }, 0.1f);
    EXPECT_EQ(s->ConditionCount(), 0u);
}

TEST_F(SchedulerTest, CallThatUnschedulesItselfAndSchedulesAnotherKeepsTheOther) {
    auto g = Action<>::Of(t, &Target::G);
    // f runs at about 0.1 s and drops its own entry in mid-call, which puts g near 0.6 s. Whatever
    // the scheduler tidies up after f returns must leave g's entry alone.
    t->inside = [&] {
        s->UnSchudle(f);
        s->Schudle(g, 0.5f);
    };
    s->Schudle(f, 0.1f);
    h.Step(0.3);
    EXPECT_TRUE(s->IsScheduled(g));
    h.Step(1);
    ASSERT_EQ(t->calls.size(), 2u);
    EXPECT_LT(t->calls[1], 0);  // g ran
}

TEST_F(SchedulerTest, ManyEntriesComeAndGoWithoutLosingAny) {
    // Many keys in one table: unscheduling in a scattered order must never hide another entry.
    std::vector<Action<>> actions;
    // Each Action made here has to count as a key of its own, although all wrap the same empty
    // lambda.
    for (int i = 0; i < 500; ++i) actions.emplace_back([] {});
    std::vector<bool> pending(actions.size(), false);
    std::uint64_t x = 12345;
    for (int step = 0; step < 5000; ++step) {
        // Unsigned arithmetic wraps, and the fixed start value gives the same sequence on each
        // run. High bits pick the entry and bit 20 the operation.
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        std::size_t k = (x >> 33) % actions.size();
        if ((x >> 20) & 1) {
            // No frame is stepped, so none of these comes due. Repeating a request or cancelling
            // an absent one changes nothing, so one flag per action can mirror the table.
            s->Schudle(actions[k], 100);
            pending[k] = true;
        } else {
            s->UnSchudle(actions[k]);
            pending[k] = false;
        }
    }
    std::size_t expected = 0;
    for (std::size_t k = 0; k < actions.size(); ++k) {
        EXPECT_EQ(s->IsScheduled(actions[k]), pending[k]) << k;
        expected += pending[k];
    }
    EXPECT_EQ(s->PendingCount(), expected);
    s->ClearAll();
    EXPECT_EQ(s->PendingCount(), 0u);
    for (auto& a : actions) EXPECT_FALSE(s->IsScheduled(a));
}
