#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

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
// Calls fall due as a waiting routine would: at the end of the first later frame whose game time has
// reached them, in the order they were scheduled. They are kept in one flat list (no routine or
// allocation per call).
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

    void Awake() override;

    bool IsScheduled(const eng::Action<>& action) const { return Find(action) >= 0; }
    std::size_t PendingCount() const { return tableCount_; }
    std::size_t ConditionCount() const { return _newActions.size(); }

private:
    // A scheduled entry: the table maps each action to its slot. A slot outlives its entry while wakes
    // still point at it (they then look the action up again: it may have been scheduled anew).
    struct Slot {
        SchudelItem item;
        std::size_t hash = 0;
        bool live = false;
        std::uint32_t wakes = 0;
        std::uint32_t nextFree = 0;
    };
    // The table of pending entries: open addressing over (hash, 1 + slot), at most half full, so a
    // schedule and its call cost no allocation and no pointer chasing.
    struct Cell {
        std::size_t hash = 0;
        std::uint32_t slot1 = 0;  // 0: empty
    };
    // One pending wake-up: a tracked call falling due, an untracked call, or a paused loop looking
    // again next frame whether it was resumed. Small and trivially copied, so the queue stays cheap.
    enum class WakeKind : std::uint8_t { Due, Untracked, PausedCheck };
    struct Wake {
        double time;
        std::uint64_t frame;  // never falls due in the frame it was set in
        std::uint32_t slot;
        WakeKind kind;
    };
    // The slot of the pending entry of this action, or -1.
    std::int64_t Find(const eng::Action<>& action) const;
    void Insert(std::uint32_t slot);
    std::uint32_t NewSlot();
    void ReleaseWake(std::uint32_t slot);
    void EraseEntry(std::uint32_t slot);
    void Push(WakeKind kind, std::uint32_t slot, double delay);
    void RunDue();
    void RunTracked(std::uint32_t slot);
    bool Call(std::uint32_t slot);

    std::vector<Cell> m_SchudleItems;
    std::size_t tableCount_ = 0;
    std::unordered_map<const void*, std::shared_ptr<LoopSchudleItem>> _newActions;
    std::vector<Slot> slots_;
    std::uint32_t freeSlot_ = 0;  // 1 + index of the first free slot; 0: none
    std::vector<Wake> wakes_;  // in the order they were set; due ones run in that order, as routines did
    std::vector<Wake> due_;    // reused by each frame's run
    double earliest_ = 1e300;
};
