#pragma once
#include <functional>
#include <memory>
#include <string>

#include "bingo/BingoTypes.h"
#include "engine/Action.h"
#include "engine/Math.h"
#include "engine/Runtime.h"

namespace eng {
class Node;
}

// What a daubed cell reaches beyond its card: the HUD's fly effects, the running round (its clock and
// its balls), the ready screen's bonus-pool tip and the sound. Each screen installs itself here while it
// is open; the link it gets back takes it out again when the link is dropped (the screen's destruction),
// so nothing ever calls into a screen that is gone. A cell works headless (the simulator, tests) with
// nothing installed: its credits are booked, and there is simply nothing to fly to.
class IBingoHud {
public:
    virtual ~IBingoHud() = default;
    // The icon template of an item, or null when the item has none.
    virtual eng::Node* GetFlyPreFabByItemType(ItemType type) = 0;
    virtual void ShowFlyXp(eng::Vec3 pos, int count) = 0;
    virtual void ShowFlyCoin(eng::Vec3 pos, int count) = 0;
    virtual void ShowFlayAdd(eng::Vec3 pos, eng::Node* prefab, const std::string& text) = 0;
    virtual void ShowFlyDiamon(eng::Vec3 start) = 0;
    virtual void ShowTimeAddEffect(int count) = 0;
};

class IBingoRound {
public:
    virtual ~IBingoRound() = default;
    // Time bought or won; count + 1 seconds come off the time used.
    virtual void AddTime(int count, bool isShowReading) = 0;
    // One more ball for a round that calls a planned list; a speed-bingo round has nothing to add.
    virtual void ToolsAddBingoNumber(int count) {}
};

class IBingoReadingTip {
public:
    virtual ~IBingoReadingTip() = default;
    // Opens the bonus-pool tip (it pauses the round) and calls onClosed when the player closes it.
    virtual void ShowBoundPoolTip(const eng::Action<>& onClosed) = 0;
};

class BingoRoundLinks {
    template <class I>
    struct Slot {
        I* target = nullptr;
    };

public:
    // Holds one installed link; dropping it (or resetting it) takes the link down, unless something else
    // has been installed in the slot since. Move-only; an empty link holds nothing.
    class Link {
    public:
        Link() = default;
        Link(Link&&) noexcept = default;
        Link& operator=(Link&& o) noexcept {
            if (this != &o) {
                Reset();
                release_ = std::move(o.release_);
            }
            return *this;
        }
        Link(const Link&) = delete;
        Link& operator=(const Link&) = delete;
        ~Link() { Reset(); }
        void Reset() {
            if (release_) release_();
            release_ = nullptr;
        }

    private:
        friend class BingoRoundLinks;
        explicit Link(std::function<void()> release) : release_(std::move(release)) {}
        std::function<void()> release_;
    };

    struct Statics {
        std::shared_ptr<Slot<IBingoHud>> hud = std::make_shared<Slot<IBingoHud>>();
        std::shared_ptr<Slot<IBingoRound>> round = std::make_shared<Slot<IBingoRound>>();
        std::shared_ptr<Slot<IBingoReadingTip>> readingTip = std::make_shared<Slot<IBingoReadingTip>>();
        eng::Action<std::string> playSound;  // by sound-table name
        // The tutorial's guide states (1 = done). No tutorial installed means no guide is ever shown,
        // which the round reads as every guide done.
        std::function<int(int)> touristGuideState;
    };
    static Statics& S() { return eng::Runtime::Current().Statics<Statics>(); }

    [[nodiscard]] static Link Install(IBingoHud* hud) { return InstallIn(S().hud, hud); }
    [[nodiscard]] static Link Install(IBingoRound* round) { return InstallIn(S().round, round); }
    [[nodiscard]] static Link Install(IBingoReadingTip* tip) { return InstallIn(S().readingTip, tip); }

    static IBingoHud* hud() { return S().hud->target; }
    static IBingoRound* round() { return S().round->target; }
    static IBingoReadingTip* readingTip() { return S().readingTip->target; }
    static eng::Action<std::string>& playSound() { return S().playSound; }
    static void PlaySound(const std::string& name) {
        if (auto& p = S().playSound) p(name);
    }
    static int TouristGuideState(int index) {
        auto& f = S().touristGuideState;
        return f ? f(index) : 1;
    }

private:
    template <class I>
    static Link InstallIn(const std::shared_ptr<Slot<I>>& slot, I* target) {
        slot->target = target;
        if (!target) return Link();
        // The slot is held weakly: a link outliving its runtime finds nothing to clear.
        std::weak_ptr<Slot<I>> weak = slot;
        return Link([weak, target] {
            if (auto s = weak.lock())
                if (s->target == target) s->target = nullptr;
        });
    }
};
