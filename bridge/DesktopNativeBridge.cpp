/*
 * Routes calls by class name to the registered NativeClass objects and keeps messages for the game
 * until Deliver hands them to SDKManager. InstallDesktopBridge makes the bridge a runtime service
 * and hooks Deliver in before the update.
 */
#include "bridge/DesktopNativeBridge.h"

#include "bridge/SDKManager.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"

void DesktopNativeBridge::AddClass(const std::string& name, std::shared_ptr<NativeClass> cls) {
    classes_[name] = std::move(cls);
}

bool DesktopNativeBridge::HasClass(std::string_view cls) const { return classes_.find(cls) != classes_.end(); }

NativeResult DesktopNativeBridge::CallStatic(std::string_view cls, std::string_view method,
                                             const std::vector<NativeArg>& args) {
    // At 256 entries the oldest 128 go at once, so the list stays bounded without shifting on
    // every call.
    if (calls.size() >= kCallsKept) calls.erase(calls.begin(), calls.begin() + kCallsKept / 2);
    calls.push_back(std::string(cls) + "." + std::string(method));
    auto it = classes_.find(cls);
    if (it == classes_.end()) return {};
    NativeResult r = it->second->Call(method, args);
    if (!r.called) eng::Log("native: " + std::string(cls) + " has no method " + std::string(method));
    return r;
}

void DesktopNativeBridge::Post(std::string json, std::function<bool()> claim, std::function<void()> afterCommit) {
    queue_.push_back(Message{std::move(json), std::move(claim), std::move(afterCommit)});
}

void DesktopNativeBridge::Deliver(eng::Runtime& rt) {
    if (queue_.empty()) return;
    std::vector<Message> batch;
    // Handlers may call Post while the batch is walked; with the queue swapped out, that cannot
    // invalidate this loop.
    batch.swap(queue_);
    for (auto& m : batch) {
        if (!m.claim) {
            SDKManager::instance()->AndroidToVesper(m.json);
            continue;
        }
        bool claimed = false;
        bool committed = rt.prefs().Transaction([&] {
            claimed = m.claim();
            if (claimed) SDKManager::instance()->AndroidToVesper(m.json);
        });
        // Both flags are needed: a transaction whose claim returned false may still commit, though
        // its message was dropped.
        if (committed && claimed && m.afterCommit) m.afterCommit();
    }
}

void InstallDesktopBridge(eng::Runtime& rt, std::shared_ptr<DesktopNativeBridge> bridge) {
    rt.SetService<NativeBridge>(bridge);
    rt.AddFrameHook([bridge](eng::Runtime& r) { bridge->Deliver(r); }, /*beforeUpdate=*/true);
}
