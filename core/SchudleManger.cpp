#include "core/SchudleManger.h"

#include <algorithm>

#include "engine/GuardedCall.h"
#include "engine/Ref.h"
#include "engine/Runtime.h"

using eng::Action;

void SchudleManger::Awake() {
    // After the frame's updates and routines, as the routines that used to carry these calls.
    runtime().AddFrameHook([self = eng::Ref<SchudleManger>(this)](eng::Runtime&) {
        if (SchudleManger* s = self.Get()) s->RunDue();
    });
}

std::uint32_t SchudleManger::NewSlot() {
    if (freeSlot_ != 0) {
        std::uint32_t i = freeSlot_ - 1;
        freeSlot_ = slots_[i].nextFree;
        return i;
    }
    slots_.emplace_back();
    return static_cast<std::uint32_t>(slots_.size() - 1);
}

void SchudleManger::ReleaseWake(std::uint32_t i) {
    Slot& s = slots_[i];
    if (--s.wakes > 0 || s.live) return;
    s.item = SchudelItem{};
    s.nextFree = freeSlot_;
    freeSlot_ = i + 1;
}

std::int64_t SchudleManger::Find(const Action<>& action) const {
    if (tableCount_ == 0) return -1;
    const std::size_t mask = m_SchudleItems.size() - 1, h = action.Hash();
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        const Cell& c = m_SchudleItems[i];
        if (c.slot1 == 0) return -1;
        if (c.hash == h && slots_[c.slot1 - 1].item.action == action) return c.slot1 - 1;
    }
}

void SchudleManger::Insert(std::uint32_t slot) {
    if ((tableCount_ + 1) * 2 > m_SchudleItems.size()) {
        std::vector<Cell> old = std::move(m_SchudleItems);
        m_SchudleItems.assign(std::max<std::size_t>(16, old.size() * 2), Cell{});
        tableCount_ = 0;
        for (const Cell& c : old)
            if (c.slot1 != 0) Insert(c.slot1 - 1);
    }
    const std::size_t mask = m_SchudleItems.size() - 1, h = slots_[slot].hash;
    std::size_t i = h & mask;
    while (m_SchudleItems[i].slot1 != 0) i = (i + 1) & mask;
    m_SchudleItems[i] = Cell{h, slot + 1};
    ++tableCount_;
}

void SchudleManger::EraseEntry(std::uint32_t slot) {
    const std::size_t mask = m_SchudleItems.size() - 1;
    std::size_t i = slots_[slot].hash & mask;
    while (m_SchudleItems[i].slot1 != slot + 1) i = (i + 1) & mask;
    // Backward-shift deletion: later cells of the run move up, so no lookup stops early at a hole.
    for (std::size_t j = (i + 1) & mask; m_SchudleItems[j].slot1 != 0; j = (j + 1) & mask) {
        std::size_t home = m_SchudleItems[j].hash & mask;
        // The cell at j may fill the hole at i if its home is not within (i, j].
        if (((j - home) & mask) >= ((j - i) & mask)) {
            m_SchudleItems[i] = m_SchudleItems[j];
            i = j;
        }
    }
    m_SchudleItems[i] = Cell{};
    --tableCount_;
    Slot& s = slots_[slot];
    s.live = false;
    if (s.wakes == 0) {
        ++s.wakes;
        ReleaseWake(slot);
    }
}

void SchudleManger::Push(WakeKind kind, std::uint32_t slot, double delay) {
    eng::Runtime& rt = runtime();
    ++slots_[slot].wakes;
    double at = rt.clock.time + delay;
    wakes_.push_back(Wake{at, rt.clock.frameCount, slot, kind});
    earliest_ = std::min(earliest_, at);
}

void SchudleManger::Schudle(const Action<>& action, float time, bool isLoop, int loopCount) {
    if (!action) return;
    if (Find(action) >= 0) return;  // a pending callback keeps its own timing
    std::uint32_t i = NewSlot();
    Slot& s = slots_[i];
    s.live = true;
    s.hash = action.Hash();
    s.item.action = action;
    s.item.time = time;
    s.item.isLoop = isLoop;
    s.item.loopCount = loopCount;
    Insert(i);
    Push(WakeKind::Due, i, time);
}

void SchudleManger::MustExecuteSchudle(const Action<>& action, float time) {
    std::uint32_t i = NewSlot();
    slots_[i].item.action = action;
    Push(WakeKind::Untracked, i, time);
}

void SchudleManger::UnSchudle(const Action<>& action) {
    if (std::int64_t i = Find(action); i >= 0) EraseEntry(static_cast<std::uint32_t>(i));
}

void SchudleManger::StopLoopSchudle(const Action<>& action) {
    if (std::int64_t i = Find(action); i >= 0) slots_[i].item.isStop = true;
}

void SchudleManger::StartLoopSchudle(const Action<>& action, float time, int loopCount) {
    if (std::int64_t i = Find(action); i >= 0) {
        slots_[i].item.isStop = false;
        return;
    }
    Schudle(action, time, true, loopCount);
}

void SchudleManger::ClearAll() {
    for (std::size_t c = 0; c < m_SchudleItems.size();) {
        // Erasing shifts later cells into this one: look at it again.
        if (m_SchudleItems[c].slot1 != 0)
            EraseEntry(m_SchudleItems[c].slot1 - 1);
        else
            ++c;
    }
}

bool SchudleManger::Call(std::uint32_t i) {
    // A copy: the call may schedule more, which may move the slots.
    Action<> action = slots_[i].item.action;
    if (eng::GuardedCall("scheduled call", action)) return true;
    // A failed callback loses its entry, so that it can be scheduled again.
    if (std::int64_t i = Find(action); i >= 0) EraseEntry(static_cast<std::uint32_t>(i));
    return false;
}

void SchudleManger::RunDue() {
    eng::Runtime& rt = runtime();
    const double now = rt.clock.time;
    const std::uint64_t frame = rt.clock.frameCount;
    if (earliest_ > now) return;
    // Due wakes leave the list in order; the rest stay, compacted in place. Wakes set during this
    // frame (by the calls below, too) wait for a later one.
    due_.clear();
    double earliest = 1e300;
    std::size_t keep = 0;
    for (std::size_t i = 0; i < wakes_.size(); ++i) {
        const Wake& w = wakes_[i];
        if (w.time <= now && w.frame < frame) {
            due_.push_back(w);
        } else {
            earliest = std::min(earliest, w.time);
            wakes_[keep++] = w;
        }
    }
    wakes_.resize(keep);
    earliest_ = earliest;
    // Calls below may schedule more (into wakes_), never into this frame's batch.
    std::vector<Wake> batch = std::move(due_);
    for (const Wake& w : batch) {
        switch (w.kind) {
            case WakeKind::Untracked: {
                Action<> action = std::move(slots_[w.slot].item.action);
                ReleaseWake(w.slot);
                if (action) eng::GuardedCall("scheduled call", action);
                break;
            }
            case WakeKind::Due: RunTracked(w.slot); break;
            case WakeKind::PausedCheck: {
                std::uint32_t i = w.slot;
                if (slots_[i].live) {
                    if (slots_[i].item.isStop)
                        Push(WakeKind::PausedCheck, i, 0);
                    else
                        Push(WakeKind::Due, i, slots_[i].item.time);
                }
                ReleaseWake(i);
                break;
            }
        }
    }
    due_ = std::move(batch);
}

void SchudleManger::RunTracked(std::uint32_t woke) {
    // An entry unscheduled while it waited is gone; one scheduled again since falls due now.
    std::uint32_t i = woke;
    if (!slots_[woke].live) {
        std::int64_t found = Find(slots_[woke].item.action);
        ReleaseWake(woke);
        if (found < 0) return;
        i = static_cast<std::uint32_t>(found);
        ++slots_[i].wakes;
    }
    // This wake holds the slot until the end, so that a call unscheduling its own entry and
    // scheduling another cannot hand the slot to that other entry under us.
    struct Hold {
        SchudleManger* m;
        std::uint32_t slot;
        ~Hold() { m->ReleaseWake(slot); }
    } hold{this, i};
    if (!slots_[i].item.isLoop) {
        if (Call(i) && slots_[i].live) EraseEntry(i);
        return;
    }
    if (!Call(i) || !slots_[i].live) return;  // the call may have unscheduled it
    SchudelItem& item = slots_[i].item;
    if (++item.aleryLoopCount >= item.loopCount) {
        EraseEntry(i);
        return;
    }
    // A paused loop looks each frame whether it was resumed, then waits its interval afresh.
    Push(item.isStop ? WakeKind::PausedCheck : WakeKind::Due, i, item.isStop ? 0 : item.time);
}

void SchudleManger::LoopSchudle(const LoopCondition&, float) {}
void SchudleManger::RemoveSchudle(const LoopCondition&) {}
void SchudleManger::StopSchudle(const LoopCondition&) {}
void SchudleManger::Startchudle(const LoopCondition&) {}
void SchudleManger::RemoveLoopSchudleAll() { _newActions.clear(); }
