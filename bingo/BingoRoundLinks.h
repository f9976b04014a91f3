#pragma once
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
// is open and takes itself out when it closes, so a cell works headless (the simulator, tests) with
// nothing on screen: its credits are booked, and there is simply nothing to fly to.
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
public:
    struct Statics {
        IBingoHud* hud = nullptr;
        IBingoRound* round = nullptr;
        IBingoReadingTip* readingTip = nullptr;
        eng::Action<std::string> playSound;  // by sound-table name
    };
    static Statics& S() { return eng::Runtime::Current().Statics<Statics>(); }
    static IBingoHud*& hud() { return S().hud; }
    static IBingoRound*& round() { return S().round; }
    static IBingoReadingTip*& readingTip() { return S().readingTip; }
    static eng::Action<std::string>& playSound() { return S().playSound; }
    static void PlaySound(const std::string& name) {
        if (auto& p = S().playSound) p(name);
    }
};
