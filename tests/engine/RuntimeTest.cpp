/*
 * Checks the engine runtime from outside: tests build nodes and components, advance frames through
 * a harness, and compare what the callbacks wrote down. The helper components write tagged
 * strings, counts or game times into storage the test can read, so order and number of calls
 * become plain equality checks. Awake shows up at once, while Start, Update, deferred destruction
 * and routines need Frames or Step to move on. The last tests work on Runtime objects directly, to
 * pin which one is current on a thread and which one owns a class-wide value.
 */
#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "engine/Action.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "tests/support/Harness.h"

using namespace eng;

namespace {
// Writes one "tag.event" line per callback into a list it does not own, so that list must outlive
// the component. Ping is no lifecycle callback; it gives the action test a member function to
// bind.
struct Recorder : Component {
    std::vector<std::string>* calls;
    std::string tag;
    Recorder(std::vector<std::string>* c, std::string t) : calls(c), tag(std::move(t)) {}
    void Awake() override { calls->push_back(tag + ".awake"); }
    void Start() override { calls->push_back(tag + ".start"); }
    void Update() override { calls->push_back(tag + ".update"); }
    void OnDestroy() override { calls->push_back(tag + ".destroy"); }
    void Ping() { calls->push_back(tag + ".ping"); }
};

struct Waiter : Component {
    std::vector<double> wakes;
    // Leaves one wake time per kind of wait: index 0 after the half second, 1 after the next
    // frame, 2 after a wait of zero.
    Routine Run() {
        co_await Wait(0.5);
        wakes.push_back(runtime().time());
        co_await NextFrame();
        wakes.push_back(runtime().time());
        co_await Wait(0);
        wakes.push_back(runtime().time());
    }
};
}  // namespace

TEST(Runtime, LifecycleOrderParentFirstCreateChildrenFirstDestroy) {
    std::vector<std::string> calls;  // outlives the runtime, whose shutdown still reports OnDestroy
    test::Harness h;
    Node* root = h.rt().CreateRoot("root");
    root->AddComponent<Recorder>(&calls, "p");
    Node* child = root->CreateChild("child");
    child->AddComponent<Recorder>(&calls, "c");
    // Awake runs inside AddComponent, before any frame, so this order is simply the order of
    // adding.
    EXPECT_EQ(calls, (std::vector<std::string>{"p.awake", "c.awake"}));
    calls.clear();
    h.Frames(1);
    // Start is not run as a separate pass: p gets its Start and first Update before c is reached,
    // which puts c.start after p.update.
    EXPECT_EQ(calls, (std::vector<std::string>{"p.start", "p.update", "c.start", "c.update"}));
    calls.clear();
    Ref<Node> ref(child);
    // Destruction is split in two: references turn null here, while OnDestroy is held back until a
    // frame runs, so the list is still empty just after.
    Destroy(root);
    EXPECT_FALSE(ref);  // reads null at once
    EXPECT_TRUE(calls.empty());
    h.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.destroy", "p.destroy"}));
}

TEST(Runtime, ComponentAddedDuringFrameStartsNextFrame) {
    std::vector<std::string> calls;  // outlives the runtime, whose shutdown still reports OnDestroy
    test::Harness h;
    Node* root = h.rt().CreateRoot("root");
    // An empty frame first, so the component joins a runtime that is already running.
    h.Frames(1);
    root->AddComponent<Recorder>(&calls, "a");
    h.Frames(1);
    // The list was not cleared, so it holds the whole history: awake from AddComponent, then start
    // and update from the single frame after it.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.awake", "a.start", "a.update"}));
}

// The frame loop keeps its list of components between frames; every change of the scene's shape must
// reach it, in tree order, and a component with no Update of its own is still started once.
TEST(Runtime, UpdatesFollowTheSceneAsItChanges) {
    // Overrides Start but not Update, so a frame loop that kept only updating components would
    // miss it.
    struct Quiet : Component {
        int* starts;
        explicit Quiet(int* s) : starts(s) {}
        void Start() override { ++*starts; }
    };
    std::vector<std::string> calls;
    int quietStarts = 0;
    test::Harness h;
    Node* root = h.rt().CreateRoot("root");
    Node* a = root->CreateChild("a");
    Node* b = root->CreateChild("b");
    a->AddComponent<Recorder>(&calls, "a");
    b->AddComponent<Recorder>(&calls, "b");
    root->AddComponent<Quiet>(&quietStarts);
    // Runs one frame and returns only its update lines. Clearing first drops the awake lines of
    // components added since the last call; the filter drops start and destroy lines.
    auto frame = [&] {
        calls.clear();
        h.Frames(1);
        std::erase_if(calls, [](const std::string& c) { return !c.ends_with(".update"); });
        return calls;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(frame(), (V{"a.update", "b.update"}));
    a->SetActive(false);
    EXPECT_EQ(frame(), (V{"b.update"}));
    // Reordered while a is inactive, so the new order can only be seen once a is switched on
    // again.
    b->SetAsFirstSibling();
    EXPECT_EQ(frame(), (V{"b.update"}));
    a->SetActive(true);
    EXPECT_EQ(frame(), (V{"b.update", "a.update"}));
    Node* c = a->CreateChild("c");
    c->AddComponent<Recorder>(&calls, "c");
    EXPECT_EQ(frame(), (V{"b.update", "a.update", "c.update"}));
    // Without a parent c becomes a root of its own, so it no longer depends on a and is visited
    // after everything under root.
    c->SetParent(nullptr);
    EXPECT_EQ(frame(), (V{"b.update", "a.update", "c.update"}));  // now a root after root
    Destroy(b);
    EXPECT_EQ(frame(), (V{"a.update", "c.update"}));
    // Removes only the component; node a stays in the scene but has nothing left to update.
    Destroy(a->GetComponent<Recorder>());
    EXPECT_EQ(frame(), (V{"c.update"}));
    // Neither further frames nor the earlier changes of shape may start Quiet a second time.
    h.Frames(3);
    EXPECT_EQ(quietStarts, 1);
}

TEST(Runtime, ActionIdentity) {
    std::vector<std::string> calls;  // outlives the runtime, whose shutdown still reports OnDestroy
    test::Harness h;
    Node* root = h.rt().CreateRoot("root");
    auto* a = root->AddComponent<Recorder>(&calls, "a");
    auto* b = root->AddComponent<Recorder>(&calls, "b");
    // Equality goes by object and member function, not by action instance: two separate bindings
    // of a match, and the same member on b does not.
    EXPECT_EQ(Action<>::Of(a, &Recorder::Ping), Action<>::Of(a, &Recorder::Ping));
    EXPECT_FALSE(Action<>::Of(a, &Recorder::Ping) == Action<>::Of(b, &Recorder::Ping));
    auto f = [] {};
    Action<> l1(f), l2(f);
    // A wrapped lambda has no such identity, so wrapping the same one twice gives unequal actions,
    // and only a copy equals its source.
    EXPECT_FALSE(l1 == l2);
    Action<> copy = l1;
    EXPECT_EQ(copy, l1);
    // A bound action keeps its object callable after destruction.
    Action<> ping = Action<>::Of(a, &Recorder::Ping);
    Destroy(root);
    h.Frames(1);
    // Drops the destroy lines of both recorders, so that the ping is all that remains.
    calls.clear();
    ping();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.ping"}));
}

TEST(Runtime, RoutineWaitsInGameTimeAndDiesWithOwner) {
    test::Harness h;
    Node* root = h.rt().CreateRoot("root");
    auto* w = root->AddComponent<Waiter>();
    w->StartRoutine(w->Run());
    h.Step(0.4);
    EXPECT_TRUE(w->wakes.empty());
    while (w->wakes.empty()) h.Frames(1);
    // The wake comes on the first frame at or past 0.5 s, so it may be late by up to one frame;
    // the 1e-9 absorbs rounding in the summed time.
    EXPECT_GE(w->wakes[0], 0.5);
    EXPECT_LT(w->wakes[0], 0.5 + test::Harness::kFrame + 1e-9);
    h.Frames(1);
    ASSERT_EQ(w->wakes.size(), 2u);
    // The comparison is strict because NextFrame must resume in a later frame, not in the one that
    // ended the first wait.
    EXPECT_GT(w->wakes[1], w->wakes[0]);
    h.Frames(1);
    ASSERT_EQ(w->wakes.size(), 3u);
    EXPECT_GT(w->wakes[2], w->wakes[1]);  // a wait of 0 still ends in a later frame

    auto* w2 = root->AddComponent<Waiter>();
    // The shared pointer keeps only the memory readable; it must not keep the routine going.
    auto keep = w2->shared_from_this();  // read it after its node is freed
    w2->StartRoutine(w2->Run());
    Destroy(root);
    // One second is well past the 0.5 s wait, so an empty list means the routine was dropped with
    // its owner.
    h.Step(1);
    EXPECT_TRUE(w2->wakes.empty());
}

#include "engine/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

TEST(Runtime, CloneCopiesLayoutVisibilityAndPlainParts) {
    test::Harness h;
    auto tmpl = eng::ParseJson(R"({"name": "Icon", "rect": {"pos": [10, 20], "size": [64, 32]},
        "image": {"shape": "circle", "color": "#ff0000"},
        "children": [{"name": "Label", "text": {"text": "x3", "fontSize": 20}},
                     {"name": "Hidden", "active": false}]})");
    ASSERT_TRUE(tmpl);
    Node* original = eng::Instantiate(*tmpl, nullptr);
    original->AddComponent<Waiter>();  // a controller: not copyable
    Node* holder = h.rt().CreateRoot("holder");
    Node* copy = eng::Clone(*original, holder);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), holder);
    EXPECT_EQ(copy->rect.anchoredPosition, (eng::Vec2{10, 20}));
    ASSERT_NE(copy->GetComponent<eng::Image>(), nullptr);
    // The template colour has no alpha digits, which reads as fully opaque.
    EXPECT_EQ(copy->GetComponent<eng::Image>()->color, (eng::Color{1, 0, 0, 1}));
    // A part that cannot be copied is left out and logged; the rest of the clone still succeeds.
    EXPECT_EQ(copy->GetComponent<Waiter>(), nullptr);
    EXPECT_TRUE(h.Logged("cannot be copied"));
    auto* label = copy->Find("Label")->GetComponent<eng::Text>();
    ASSERT_NE(label, nullptr);
    // Editing the copy shows that the two nodes do not share one text component.
    label->text = "changed";
    EXPECT_EQ(original->Find("Label")->GetComponent<eng::Text>()->text, "x3");
    EXPECT_FALSE(copy->Find("Hidden")->activeSelf());
    eng::Destroy(original);
    h.Frames(1);
    EXPECT_NE(copy->GetComponent<eng::Image>(), nullptr);  // the copy lives on its own
}

namespace {
// Throws from the one callback it is told to; counts the updates it survives to.
struct Thrower : Component {
    std::string when;
    int* updates;
    Thrower(std::string w, int* u) : when(std::move(w)), updates(u) {}
    // Compares text, not pointers. An empty name matches no callback, which turns a Thrower into a
    // plain update counter.
    void Fail(const char* at) {
        if (when == at) throw std::runtime_error(std::string("boom in ") + at);
    }
    void Awake() override { Fail("Awake"); }
    void OnEnable() override { Fail("OnEnable"); }
    void Start() override { Fail("Start"); }
    void Update() override {
        // Counted before the throw, so an update that fails still counts.
        ++*updates;
        Fail("Update");
    }
    void OnDisable() override { Fail("OnDisable"); }
    void OnDestroy() override { Fail("OnDestroy"); }
};
}  // namespace

TEST(Runtime, EveryCallIntoGameCodeIsGuardedAndLoggedTheSameWay) {
    for (std::string when : {"Awake", "OnEnable", "Start", "Update", "OnDisable", "OnDestroy"}) {
        // Runs each callback with both ways of destruction, since removing one component and
        // removing its node must be guarded alike.
        for (bool destroyComponentOnly : {false, true}) {
            SCOPED_TRACE(when + (destroyComponentOnly ? " (component destroyed)" : " (node destroyed)"));
            int throwerUpdates = 0, bystanderUpdates = 0;
            test::Harness h;
            Node* root = h.rt().CreateRoot("root");
            Node* node = root->CreateChild("thrower");
            Thrower* t = node->AddComponent<Thrower>(when, &throwerUpdates);
            // Never throws; its count shows whether a neighbour's failure cost it a frame.
            root->AddComponent<Thrower>("", &bystanderUpdates);
            h.Frames(2);
            // Switching off and on without a frame between gives OnDisable and OnEnable a call on
            // a live node.
            node->SetActive(false);
            node->SetActive(true);
            if (destroyComponentOnly)
                Destroy(t);
            else
                Destroy(node);
            // OnDestroy waits for a frame, so without this one the last case would have nothing to
            // log.
            h.Frames(1);
            EXPECT_TRUE(h.Logged(when + " failed: boom in " + when));
            // Two frames before the destruction and one after make 3; the switching in between
            // runs no frame.
            EXPECT_EQ(bystanderUpdates, 3);
        }
    }
}

TEST(Runtime, ThrowingFrameHookIsLoggedAndTheFrameGoesOn) {
    int updates = 0, lateHooks = 0;
    test::Harness h;
    h.rt().CreateRoot("root")->AddComponent<Thrower>("", &updates);
    h.rt().AddFrameHook([](Runtime&) { throw std::runtime_error("early"); }, true);
    // An int carries no message, so the log line can only say that a hook failed.
    h.rt().AddFrameHook([](Runtime&) { throw 42; });
    h.rt().AddFrameHook([&](Runtime&) { ++lateHooks; });
    h.Frames(2);
    EXPECT_EQ(updates, 2);
    // Added after the throwing hook and still run in both frames, so a throw does not cut off the
    // hooks behind it.
    EXPECT_EQ(lateHooks, 2);
    EXPECT_TRUE(h.Logged("frame hook failed: early"));
    EXPECT_TRUE(h.Logged("frame hook failed"));
}

// A destroyed runtime must never be left (or later restored) as the thread's current one: a log line in
// that window would write into freed memory.
TEST(Runtime, DestroyingTheCurrentRuntimeNeverLeavesItCurrent) {
    // The thread must start without a current runtime, or the next one made would not become
    // current by itself.
    ASSERT_EQ(Runtime::CurrentOrNull(), nullptr);
    {
        auto first = std::make_unique<Runtime>();
        EXPECT_EQ(Runtime::CurrentOrNull(), first.get()) << "the first runtime of a thread becomes current";
        Runtime::Scope scope(*first);  // what the harness and the program do
        // Destroyed while its scope is still open: current must turn null now, and closing the
        // scope must not bring the old pointer back.
        first.reset();
        EXPECT_EQ(Runtime::CurrentOrNull(), nullptr);
    }
    EXPECT_EQ(Runtime::CurrentOrNull(), nullptr) << "the scope restored a freed runtime";

    Runtime outer;
    {
        Runtime::Scope outerScope(outer);
        auto inner = std::make_unique<Runtime>();
        EXPECT_EQ(Runtime::CurrentOrNull(), &outer) << "a later runtime waits for its scope";
        {
            Runtime::Scope innerScope(*inner);
            EXPECT_EQ(Runtime::CurrentOrNull(), inner.get());
            // Here there is an older runtime to fall back to, so current returns to outer instead
            // of null, even before the inner scope closes.
            inner.reset();
            EXPECT_EQ(Runtime::CurrentOrNull(), &outer);
            Log("after the inner runtime is gone");
        }
        EXPECT_EQ(Runtime::CurrentOrNull(), &outer);
        // Log writes to whichever runtime is current, so finding the line here proves where it
        // went.
        EXPECT_EQ(outer.logLines.back(), "after the inner runtime is gone");
    }
}

namespace {
// Each N makes a distinct type, so a sequence of integers yields as many classes as a test wants,
// and the default value tells which class it is.
template <int N>
struct ClassWide {
    int value = N;
};
// Gives class N the value base + N: with base 1000, class 3 gets 1003.
template <int... N>
void SetClassWide(Runtime& rt, int base, std::integer_sequence<int, N...>) {
    ((rt.Statics<ClassWide<N>>().value = base + N), ...);
}
// Braced initialisers are evaluated left to right, so classes are asked for, and if needed made,
// in the order of the sequence.
template <int... N>
std::vector<int> ClassWideValues(Runtime& rt, std::integer_sequence<int, N...>) {
    return {rt.Statics<ClassWide<N>>().value...};
}
std::vector<int> Expected(int base, int count) {
    std::vector<int> v;
    for (int i = 0; i < count; ++i) v.push_back(base + i);
    return v;
}
// Made while it is being made: its constructor asks for class-wide values not made yet.
struct MadeWithOthers {
    // Runs while Statics is still making this object, so making one value must allow others to be
    // made inside it.
    int seen = Runtime::Current().Statics<ClassWide<500>>().value + Runtime::Current().Statics<ClassWide<501>>().value;
};
}  // namespace

// Class-wide values belong to their runtime, however many classes have them (more than have a place in the
// quick table), in whatever order they are first asked for, and on several threads at once.
TEST(Runtime, ClassWideValuesAreEachRuntimesOwn) {
    constexpr int kClasses = 100;
    const auto classes = std::make_integer_sequence<int, kClasses>();
    Runtime a, b;
    // Taken before the other 99 classes are made, so a store that moved its values as it grew
    // would be caught.
    ClassWide<0>& first = a.Statics<ClassWide<0>>();
    SetClassWide(a, 1000, classes);
    EXPECT_EQ(ClassWideValues(b, classes), Expected(0, kClasses)) << "b starts with its own, new values";
    SetClassWide(b, 2000, classes);
    EXPECT_EQ(ClassWideValues(a, classes), Expected(1000, kClasses));
    EXPECT_EQ(&a.Statics<ClassWide<0>>(), &first) << "a value stays where it was made";
    {
        // MadeWithOthers asks the current runtime for its values, so a has to be current here; the
        // defaults then give 500 + 501 = 1001.
        Runtime::Scope scope(a);
        EXPECT_EQ(a.Statics<MadeWithOthers>().seen, 1001);
        EXPECT_EQ(a.Statics<ClassWide<501>>().value, 501);
    }

    // Threads that ask for classes nobody asked for before, at the same time, each in its own runtime.
    const auto fresh = std::integer_sequence<int, 300, 301, 302, 303, 304, 305, 306, 307>();
    // Sized before the threads start, so each thread writes its own element and the outer vector
    // never reallocates under them.
    std::vector<std::vector<int>> seen(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            Runtime mine;
            // Bases differ per thread, so a value from another runtime would show: for t = 2,
            // class 305 must read 30305.
            SetClassWide(mine, 10'000 * (t + 1), fresh);
            seen[static_cast<std::size_t>(t)] = ClassWideValues(mine, fresh);
        });
    // The results may only be read once the threads have finished writing them.
    for (auto& t : threads) t.join();
    for (int t = 0; t < 4; ++t) {
        std::vector<int> want;
        for (int n = 300; n < 308; ++n) want.push_back(10'000 * (t + 1) + n);
        EXPECT_EQ(seen[static_cast<std::size_t>(t)], want) << "thread " << t;
    }
}
