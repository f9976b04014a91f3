#include "engine/Runtime.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>

#include "engine/GuardedCall.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"

namespace eng {
namespace {
thread_local Runtime::Scope* t_innermost = nullptr;  // the open scopes of this thread, innermost first
}

Runtime::Runtime(Options options) : options_(std::move(options)) {
    random.Seed(options_.seed);
    // The first runtime of a thread becomes its current one; later ones wait for a Scope.
    const bool first = current_ == nullptr;
    {
        Scope scope(*this);  // the stores log through the runtime being built
        prefs_ = std::make_unique<Prefs>(options_.prefsPath);
        resources_ = std::make_unique<Resources>(options_.assetsRoot, options_.loadResources);
        if (options_.manualWallClock)
            wallClock_ = std::make_unique<ManualWallClock>();
        else
            wallClock_ = std::make_unique<WallClock>();
    }
    if (first) current_ = this;
}

Runtime::~Runtime() {
    struct Forget {
        Runtime* rt;
        ~Forget() { rt->ForgetOnThisThread(); }  // after the scope below has closed
    } forget{this};
    Scope scope(*this);
    shuttingDown_ = true;
    while (!roots_.empty()) Destroy(roots_.back().get());
    FreePending();
    buried_.clear();
    nextFrame_.clear();
    wakes_.clear();
    // One at a time, so a value whose destructor asks for another still finds those not yet gone.
    for (std::size_t i = statics_.size(); i-- > 0;) {
        if (i < kQuickStatics) quickStatics_[i] = nullptr;
        statics_[i].reset();
    }
    statics_.clear();
    quickStatics_.fill(nullptr);
    services_.clear();
}

std::size_t Runtime::TakeStaticsSlot(std::atomic<std::size_t>& slot) {
    static std::mutex taking;
    static std::size_t next = 0;
    // Under a lock, so that two threads taking a type's first slot at once agree on it.
    std::lock_guard<std::mutex> lock(taking);
    std::size_t mine = slot.load(std::memory_order_relaxed);
    if (mine == kNoSlot) {
        mine = next++;
        slot.store(mine, std::memory_order_relaxed);
    }
    return mine;
}

void Runtime::ForgetOnThisThread() {
    // The runtime that was current before this one: the outermost open scope that made this one current
    // remembers it; with no such scope this one became current on its own, with nothing before it.
    Scope* outermost = nullptr;
    for (Scope* s = t_innermost; s; s = s->outer_)
        if (s->runtime_ == this) outermost = s;
    Runtime* before = outermost && outermost->previous_ != this ? outermost->previous_ : nullptr;
    for (Scope* s = t_innermost; s; s = s->outer_)
        if (s->previous_ == this) s->previous_ = before;
    if (current_ == this) current_ = before;
}


Runtime::Scope::Scope(Runtime& rt) : runtime_(&rt), previous_(current_), outer_(t_innermost) {
    current_ = &rt;
    t_innermost = this;
}
Runtime::Scope::~Scope() {
    if (t_innermost == this) {
        t_innermost = outer_;
        current_ = previous_;
        return;
    }
    // Closed out of order: the scope just inside this one now restores what this one would have.
    for (Scope* s = t_innermost; s; s = s->outer_)
        if (s->outer_ == this) {
            s->outer_ = outer_;
            s->previous_ = previous_;
            return;
        }
}

Node* Runtime::CreateRoot(const std::string& name) {
    auto n = std::make_shared<Node>(name, this);
    roots_.push_back(n);
    SceneChanged();
    return n.get();
}

void Runtime::MarkPersistent(Node* root) {
    if (root && !IsPersistent(root)) persistent_.push_back(root);
}
bool Runtime::IsPersistent(const Node* root) const {
    return std::find(persistent_.begin(), persistent_.end(), root) != persistent_.end();
}

Node* Runtime::FindRoot(const std::string& name) const {
    for (auto& r : roots_)
        if (r->name == name && !r->IsDestroyed()) return r.get();
    return nullptr;
}

void Runtime::RemoveRoot(Node* n) {
    SceneChanged();
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [n](auto& r) { return r.get() == n; }), roots_.end());
    persistent_.erase(std::remove(persistent_.begin(), persistent_.end(), n), persistent_.end());
}

void Runtime::LoadScene() {
    std::vector<Node*> doomed;
    for (auto& r : roots_)
        if (!IsPersistent(r.get())) doomed.push_back(r.get());
    for (Node* n : doomed) Destroy(n);
}

void Runtime::AddFrameHook(std::function<void(Runtime&)> hook, bool beforeUpdate) {
    (beforeUpdate ? earlyHooks_ : lateHooks_).push_back(std::move(hook));
}

void Runtime::OnComponentAdded(Component* c) {
    if (awakeSuspended_ > 0 || !c->node()->activeInHierarchy()) return;
    c->awoken_ = true;
    GuardedCall("Awake", [&] { c->Awake(); });
    if (c->enabled && !c->destroyed_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        GuardedCall("OnEnable", [&] { c->OnEnable(); });
    }
}

void Runtime::ResumeAwake(Node* built) {
    if (awakeSuspended_ > 0) --awakeSuspended_;
    if (awakeSuspended_ == 0 && built && built->activeInHierarchy()) Awaken(built);
}

void Runtime::Awaken(Node* n) {
    if (n->destroyed_ || !n->active_) return;
    // Snapshot: Awake may add components or children.
    std::vector<std::shared_ptr<Component>> comps = n->components_;
    for (auto& c : comps) {
        if (c->destroyed_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            GuardedCall("Awake", [&] { c->Awake(); });
        }
        if (c->enabled && !c->destroyed_ && !c->enabledCalled_ && n->activeInHierarchy()) {
            c->enabledCalled_ = true;
            GuardedCall("OnEnable", [&] { c->OnEnable(); });
        }
    }
    std::vector<std::shared_ptr<Node>> kids = n->children_;
    for (auto& k : kids) Awaken(k.get());
}

void Runtime::ScheduleWake(std::shared_ptr<RoutineState> st, double wakeTime) {
    wakes_.push_back(WakeItem{wakeTime, wakeSeq_++, clock.frameCount, std::move(st)});
    earliestWake_ = std::min(earliestWake_, wakeTime);
}
void Runtime::ScheduleNextFrame(std::shared_ptr<RoutineState> st) {
    nextFrame_.push_back(WakeItem{0, wakeSeq_++, clock.frameCount, std::move(st)});
}

void Runtime::QueueFree(std::shared_ptr<Node> n) { pendingFree_.push_back(std::move(n)); }
void Runtime::QueueFreeComponent(std::shared_ptr<Component> c) {
    if (c) pendingFreeComponents_.push_back(std::move(c));
}

void Runtime::CallOnDestroy(Node* n) {
    auto kids = n->children();
    for (auto& k : kids) CallOnDestroy(k.get());
    auto comps = n->components();
    for (auto& c : comps) {
        if (c->awoken_) GuardedCall("OnDestroy", [&] { c->OnDestroy(); });
        c->StopAllRoutines();
    }
}

void Runtime::FreePending() {
    // OnDestroy may destroy more; loop until quiet (bounded by the number of live nodes).
    for (int guard = 0; guard < 1000 && (!pendingFree_.empty() || !pendingFreeComponents_.empty()); ++guard) {
        SceneChanged();  // the update list may name what is freed here
        auto comps = std::move(pendingFreeComponents_);
        pendingFreeComponents_.clear();
        for (auto& c : comps) {
            if (c->awoken_) GuardedCall("OnDestroy", [&] { c->OnDestroy(); });
            c->StopAllRoutines();
            if (Node* owner = c->node()) {
                auto& list = owner->components_;
                list.erase(std::remove(list.begin(), list.end(), c), list.end());
            }
        }
        auto nodes = std::move(pendingFree_);
        pendingFree_.clear();
        for (auto& n : nodes) CallOnDestroy(n.get());
    }
    buried_.clear();
}

void Runtime::UpdateComponents() {
    // The list of components to call, in tree order over active nodes, is kept from frame to frame and
    // walked again only when the scene changed (a node made, moved, shown, hidden or destroyed, a
    // component added or freed). Components that keep the base Update leave it once started.
    if (updateListVersion_ != sceneVersion_) {
        updateList_.clear();
        std::vector<Node*> stack;
        for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            if (!n->active_ || n->destroyed_) continue;
            for (auto& c : n->components_)
                if (!c->LeftOutOfUpdates()) updateList_.push_back(c.get());
            for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(it->get());
        }
        updateListVersion_ = sceneVersion_;
    }
    // Taken out while the calls run, so that a change they make is seen by the next frame's walk.
    auto list = std::move(updateList_);
    const std::uint64_t version = updateListVersion_;
    updateListVersion_ = ~std::uint64_t{0};
    bool emptied = false;
    for (Component* c : list) {
        if (c->LeftOutOfUpdates() || c->destroyed_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
        if (!c->started_) {
            if (c->createdFrame_ >= clock.frameCount) continue;
            c->started_ = true;
            // A component whose Start failed does not update in that frame.
            if (!GuardedCall("Start", [&] { c->Start(); })) continue;
            if (c->destroyed_ || !c->isActiveAndEnabled()) continue;
        }
        GuardedCall("Update", [&] { c->Update(); });
        emptied |= c->updateIsEmpty_;
    }
    if (emptied) std::erase_if(list, [](const Component* c) { return c->LeftOutOfUpdates(); });
    updateList_ = std::move(list);
    updateListVersion_ = version;
}

void Runtime::RunRoutines() {
    const std::uint64_t frame = clock.frameCount;
    std::vector<WakeItem> due;
    {
        std::vector<WakeItem> keep;
        for (auto& w : nextFrame_) (w.frame < frame ? due : keep).push_back(std::move(w));
        nextFrame_ = std::move(keep);
    }
    if (earliestWake_ <= clock.time) {
        // Due items move to `due` in the order they were scheduled; the rest stay, compacted in place.
        double earliest = 1e300;
        std::size_t keep = 0;
        for (std::size_t i = 0; i < wakes_.size(); ++i) {
            WakeItem& w = wakes_[i];
            if (w.time <= clock.time && w.frame < frame) {
                due.push_back(std::move(w));
            } else {
                earliest = std::min(earliest, w.time);
                if (keep != i) wakes_[keep] = std::move(w);
                ++keep;
            }
        }
        wakes_.resize(keep);
        earliestWake_ = earliest;
    }
    for (auto& w : due)
        if (auto st = w.st.lock()) Component::ResumeRoutine(st);
}

void Runtime::Tick(double dt) {
    Scope scope(*this);
    dt = std::clamp(dt, 0.0, 0.1);
    clock.frameCount++;
    clock.deltaTime = dt;
    clock.time += dt;
    input.BeginFrame();
    for (auto& h : earlyHooks_) GuardedCall("frame hook", [&] { h(*this); });
    UpdateComponents();
    RunRoutines();
    for (auto& h : lateHooks_) GuardedCall("frame hook", [&] { h(*this); });
    FreePending();
}
}  // namespace eng
