#include "core/SchudleManger.h"

#include "engine/GuardedCall.h"

using eng::Action;

void SchudleManger::Schudle(const Action<>& action, float time, bool isLoop, int loopCount) {
    if (!action) return;
    auto [it, inserted] = m_SchudleItems.try_emplace(action);
    if (!inserted) return;  // a pending callback keeps its own timing
    auto item = std::make_shared<SchudelItem>();
    item->action = action;
    item->time = time;
    item->isLoop = isLoop;
    item->loopCount = loopCount;
    it->second = std::move(item);
    StartRoutine(RunItem(action));
}

void SchudleManger::MustExecuteSchudle(const Action<>& action, float time) { StartRoutine(RunUntracked(action, time)); }

void SchudleManger::UnSchudle(const Action<>& action) { m_SchudleItems.erase(action); }

void SchudleManger::StopLoopSchudle(const Action<>& action) {
    if (auto it = m_SchudleItems.find(action); it != m_SchudleItems.end()) it->second->isStop = true;
}

void SchudleManger::StartLoopSchudle(const Action<>& action, float time, int loopCount) {
    if (auto it = m_SchudleItems.find(action); it != m_SchudleItems.end()) {
        it->second->isStop = false;
        return;
    }
    Schudle(action, time, true, loopCount);
}

void SchudleManger::ClearAll() { m_SchudleItems.clear(); }

bool SchudleManger::Call(const Action<>& action) {
    if (eng::GuardedCall("scheduled call", action)) return true;
    // A failed callback loses its entry, so that it can be scheduled again.
    m_SchudleItems.erase(action);
    return false;
}

eng::Routine SchudleManger::RunItem(Action<> action) {
    auto found = m_SchudleItems.find(action);
    if (found == m_SchudleItems.end()) co_return;
    std::shared_ptr<SchudelItem> kept = found->second;
    if (!kept->isLoop) {
        co_await eng::Wait(kept->time);
        if (!m_SchudleItems.count(action)) co_return;
        if (Call(action)) m_SchudleItems.erase(action);
        co_return;
    }
    for (;;) {
        if (!m_SchudleItems.count(action)) co_return;
        if (kept->isStop) {
            co_await eng::NextFrame();
            continue;
        }
        co_await eng::Wait(kept->time);
        if (!m_SchudleItems.count(action)) co_return;
        if (!Call(action)) co_return;
        kept->aleryLoopCount++;
        if (kept->aleryLoopCount >= kept->loopCount) {
            m_SchudleItems.erase(action);
            co_return;
        }
    }
}

eng::Routine SchudleManger::RunUntracked(Action<> action, float time) {
    co_await eng::Wait(time);
    if (!action) co_return;
    eng::GuardedCall("scheduled call", action);
}

void SchudleManger::LoopSchudle(const LoopCondition&, float) {}
void SchudleManger::RemoveSchudle(const LoopCondition&) {}
void SchudleManger::StopSchudle(const LoopCondition&) {}
void SchudleManger::Startchudle(const LoopCondition&) {}
void SchudleManger::RemoveLoopSchudleAll() { _newActions.clear(); }
