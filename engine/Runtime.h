#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Random.h"

namespace eng {
class Prefs;
class Resources;

// Everything the game shares: the scene, the stores, the clocks, chance, resources, input and a slot per
// class for its class-wide values. One runtime per thread at a time (Current() is thread-local), so tests
// start clean and simulator workers run side by side without locks.
class Runtime {
public:
    struct Options {
        std::string prefsPath = ":memory:";
        std::string assetsRoot;  // empty: Resources::DefaultRoot()
        std::uint64_t seed = 1;
        bool headless = true;
        bool manualWallClock = false;
        bool loadResources = true;  // false: an empty resource index (the simulator's workers)
        // Frames are stepped, not paced by the wall clock (screenshots, scripts, bots, tests): a "file://"
        // read is then answered exactly in the frame after it was asked, never later, so the same run
        // comes out the same whatever the worker thread's timing.
        bool steppedLoads = false;
    };
    explicit Runtime(Options options);
    Runtime() : Runtime(Options{}) {}
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Inline: every store read and write of the game asks for it.
    static Runtime& Current() {
        if (!current_) [[unlikely]]
            std::terminate();  // a game call with no runtime is a programming error
        return *current_;
    }
    static Runtime* CurrentOrNull() { return current_; }
    // Makes a runtime current on this thread for the scope's lifetime, then restores the one before.
    // Scopes nest; a runtime destroyed while a scope still names it is never restored (the one that was
    // current before it takes its place).
    class Scope {
    public:
        explicit Scope(Runtime& rt);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        friend class Runtime;
        Runtime* runtime_;
        Runtime* previous_;
        Scope* outer_;
    };

    const Options& options() const { return options_; }
    GameClock clock;
    Random random;
    Input input;
    Prefs& prefs() { return *prefs_; }
    Resources& resources() { return *resources_; }
    WallClock& wallClock() { return *wallClock_; }
    ManualWallClock* manualWallClock() { return dynamic_cast<ManualWallClock*>(wallClock_.get()); }
    void SetWallClock(std::unique_ptr<WallClock> c) { wallClock_ = std::move(c); }
    std::int64_t NowTicks() const { return wallClock_->NowTicks(); }
    double time() const { return clock.time; }

    // Class-wide values of T, made on first use and kept for the runtime's life.
    template <class T>
    T& Statics() {
        const std::size_t slot = staticsSlot_<T>.load(std::memory_order_relaxed);
        if (slot < kQuickStatics) [[likely]] {
            if (void* made = quickStatics_[slot]) return *static_cast<T*>(made);
        } else if (slot < statics_.size()) {
            if (void* made = statics_[slot].get()) return *static_cast<T*>(made);
        }
        return MakeStatics<T>();
    }
    // Optional services the app installs (audio backend, native bridge, ...), by interface type.
    template <class T>
    T* Service() {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T>
    void SetService(std::shared_ptr<T> s) {
        services_[std::type_index(typeid(T))] = std::move(s);
    }

    // Scene roots. Persistent roots survive LoadScene.
    Node* CreateRoot(const std::string& name);
    void MarkPersistent(Node* root);
    bool IsPersistent(const Node* root) const;
    const std::vector<std::shared_ptr<Node>>& roots() const { return roots_; }
    Node* FindRoot(const std::string& name) const;
    // Destroys every non-persistent root (a scene change).
    void LoadScene();
    template <class T>
    T* FindObjectOfType() const {
        for (auto& r : roots_)
            if (auto* t = r->GetComponentInChildren<T>(false)) return t;
        return nullptr;
    }

    // One frame: input, starts, updates, due routines, late hooks, then freeing of destroyed nodes.
    void Tick(double deltaSeconds);
    // Hooks run after the per-frame calls and routines of each frame (tweens, UI events, ...).
    void AddFrameHook(std::function<void(Runtime&)> hook, bool beforeUpdate = false);

    // Log lines written while this runtime was current.
    std::vector<std::string> logLines;
    bool echoLog = true;

    // Awake of newly added components is held while a template is being built, then run parent-first.
    void SuspendAwake() { ++awakeSuspended_; }
    void ResumeAwake(Node* built);

    // Internal: routine waits and component bookkeeping.
    void ScheduleWake(std::shared_ptr<RoutineState> st, double wakeTime);
    void ScheduleNextFrame(std::shared_ptr<RoutineState> st);
    void OnComponentAdded(Component* c);
    void QueueFree(std::shared_ptr<Node> n);
    void QueueFreeComponent(std::shared_ptr<Component> c);
    void Awaken(Node* n);
    void FreePending();
    // Keeps a stopped routine's frame until the end of the frame.
    void Bury(std::shared_ptr<RoutineState> st) { buried_.push_back(std::move(st)); }
    std::size_t pendingWakes() const { return wakes_.size() + nextFrame_.size(); }
    // Called by every change of the scene's shape that decides which components a frame updates.
    void SceneChanged() { ++sceneVersion_; }

private:
    struct WakeItem {
        double time;
        std::uint64_t seq;
        std::uint64_t frame;
        std::weak_ptr<RoutineState> st;
        bool operator>(const WakeItem& o) const { return time != o.time ? time > o.time : seq > o.seq; }
    };
    void RunRoutines();
    void UpdateComponents();
    void RemoveRoot(Node* n);
    static void CallOnDestroy(Node* n);
    friend class Node;
    friend void Destroy(Node*);

    Options options_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<WallClock> wallClock_;
    static inline thread_local Runtime* current_ = nullptr;  // this thread's current runtime
    // Class-wide values are read on every property access (thousands of times per simulated round), so
    // each type gets a slot number once per process, on its first use (kNoSlot until then: a constant, so
    // reading it needs no initialisation check), and the runtime keeps its values in a plain array. The
    // first slots also have a fixed table of bare pointers: a read is one load and one test.
    static constexpr std::size_t kNoSlot = ~std::size_t{0};
    static constexpr std::size_t kQuickStatics = 64;
    template <class T>
    static inline std::atomic<std::size_t> staticsSlot_{kNoSlot};
    // The slot of a type asking for its first one (threads racing here agree on one).
    static std::size_t TakeStaticsSlot(std::atomic<std::size_t>& slot);
    // Out of line: inlined, its set-up would make every caller's fast path save and restore registers.
    template <class T>
    [[gnu::noinline]] T& MakeStatics() {
        std::size_t slot = staticsSlot_<T>.load(std::memory_order_relaxed);
        if (slot == kNoSlot) slot = TakeStaticsSlot(staticsSlot_<T>);
        // Made before it is stored: T's constructor may ask for other class-wide values and grow the array.
        auto made = std::make_shared<T>();
        T& value = *made;
        if (slot >= statics_.size()) statics_.resize(slot + 1);
        statics_[slot] = std::move(made);
        if (slot < kQuickStatics) quickStatics_[slot] = &value;
        return value;
    }
    std::vector<std::shared_ptr<void>> statics_;
    std::array<void*, kQuickStatics> quickStatics_{};  // statics_[i].get() for the first slots
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::shared_ptr<Node>> roots_;
    std::vector<const Node*> persistent_;
    // Timed waits, unsorted: a frame scans them only when the earliest is due, which is cheaper than a
    // heap for the few hundred a game keeps and still linear for ten thousand.
    std::vector<WakeItem> wakes_;
    double earliestWake_ = 1e300;
    std::vector<WakeItem> nextFrame_;
    std::uint64_t wakeSeq_ = 0;
    std::vector<std::shared_ptr<Node>> pendingFree_;
    std::vector<std::shared_ptr<Component>> pendingFreeComponents_;
    std::vector<std::function<void(Runtime&)>> lateHooks_, earlyHooks_;
    std::vector<Component*> updateList_;
    std::uint64_t sceneVersion_ = 0;
    std::uint64_t updateListVersion_ = ~std::uint64_t{0};
    std::vector<std::shared_ptr<RoutineState>> buried_;
    int awakeSuspended_ = 0;
    bool shuttingDown_ = false;
    void ForgetOnThisThread();
};

}  // namespace eng
