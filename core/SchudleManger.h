#pragma once
#include <functional>
#include <memory>
#include <unordered_map>

#include "core/SingleObject.h"
#include "engine/Action.h"

// One pending tracked callback.
struct SchudelItem {
    eng::Action<> action;
    float time = 0;  // one-shot delay, or loop interval
    bool isLoop = false;
    int loopCount = 0;
    bool isStop = false;
    int aleryLoopCount = 0;
};

using LoopCondition = std::function<bool()>;
struct LoopSchudleItem {
    LoopCondition action;
    float time = 0;
    bool isStop = false;
};

// Delayed and repeated calls in game time. Lives on the persistent manager node, so what a screen
// schedules still runs after the screen has closed (the entry keeps the callback's object alive).
class SchudleManger : public SingleObject<SchudleManger> {
public:
    void Schudle(const eng::Action<>& action, float time, bool isLoop = false, int loopCount = 0);
    void MustExecuteSchudle(const eng::Action<>& action, float time);
    void UnSchudle(const eng::Action<>& action);
    void StopLoopSchudle(const eng::Action<>& action);
    void StartLoopSchudle(const eng::Action<>& action, float time = 0, int loopCount = 0);
    void ClearAll();

    // Condition-driven loops: kept for callers that may come, but registering is switched off, so the
    // table stays empty and the rest act on nothing.
    void LoopSchudle(const LoopCondition& action, float time);
    void RemoveSchudle(const LoopCondition& action);
    void StopSchudle(const LoopCondition& action);
    void Startchudle(const LoopCondition& action);
    void RemoveLoopSchudleAll();

    bool IsScheduled(const eng::Action<>& action) const { return m_SchudleItems.count(action) != 0; }
    std::size_t PendingCount() const { return m_SchudleItems.size(); }
    std::size_t ConditionCount() const { return _newActions.size(); }

private:
    eng::Routine RunItem(eng::Action<> action);
    eng::Routine RunUntracked(eng::Action<> action, float time);
    bool Call(const eng::Action<>& action);

    std::unordered_map<eng::Action<>, std::shared_ptr<SchudelItem>, eng::Action<>::Hasher> m_SchudleItems;
    std::unordered_map<const void*, std::shared_ptr<LoopSchudleItem>> _newActions;
};
