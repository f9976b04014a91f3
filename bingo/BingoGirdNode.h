#pragma once
#include "bingo/BingoTypes.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "profile/PlayerGlobalData.h"
#include "widgets/GirdNode.h"

namespace eng {
class Node;
}
class RaltoGird;

// One cell of a bingo card: its number, the item lying on it, whether it is daubed, and what a daub
// credits and shows. A cell may have no object on screen (headless cards): then it keeps its state and
// books its credits, and every visual step is skipped.
class BingoGirdNode : public GirdNode {
public:
    // The round's state first and together: a new deal rewrites it with a few wide stores.
    int number = -1;
    ItemType itemType = ItemType::None;
    ItemState itemState = ItemState::UnSelected;
    int useTimesForBingoShape = 0;  // scratch of the rocket

private:
    bool m_MarkShown = false;
    bool m_LabelShown = true;
    bool m_Credited = false;

public:
    eng::Ref<eng::Node> girdItem;
    eng::Ref<eng::Node> text;     // "Text": the number label
    eng::Ref<eng::Node> seleced;  // "Selectd": the daub mark

    static constexpr const char* m_SmallToolsName = "samllTool";
    static constexpr const char* m_BingGoEffectName = "BingoEffect";
    static constexpr float kAnimationDelay = 0.5f;

    // Gives the cell its object on screen (null: none) and tells the grid its cells hold objects.
    void InitItem(eng::Node* item);
    // The cell's round state as a new deal finds it: the number given, nothing on it, undaubed, nothing
    // credited, in the same place on the same grid. Every field a deal or a daub changes is reset here;
    // the objects are the grid's to drop (DropObjects). Inline, as the number below: a headless deal
    // starts and numbers a hundred cells a round.
    void StartAfresh(int num = -1) {
        type = 0;
        index = 0;
        number = num;
        itemType = ItemType::None;
        itemState = ItemState::UnSelected;
        useTimesForBingoShape = 0;
        m_MarkShown = false;
        m_LabelShown = true;
        m_Credited = false;
    }
    // Forgets the cell's object, its label and its mark (destroying them is the caller's).
    void DropObjects() {
        girdItem = nullptr;
        text = nullptr;
        seleced = nullptr;
    }
    void SetNumber(int num) {
        number = num;
        if (!text.Expired()) ShowNumber();
    }
    // The daub. A cell already daubed with its mark showing is left alone; one marked without showing
    // (an auto-daub's first step) goes through again. The reward is credited on the first daub that asks
    // for it and never again for this cell.
    // Inline: a simulated round daubs some fifty cells, each a headless cell's few steps.
    void SetNodeSelectd(bool isShow, bool isDoSelectDefatThing, bool isShowSmallToolsAnimation) {
        if (itemState == ItemState::Selected && m_MarkShown) return;
        itemState = ItemState::Selected;
        // A cell pays once per round: the auto-daub's silent mark and the visible daub after it are one daub,
        // and a cell whose mark a completed pattern hid must not pay again when it is daubed once more.
        const bool credit = isDoSelectDefatThing && !m_Credited;
        if (!girdItem.Expired() || !text.Expired() || !seleced.Expired())
            return DaubOnScreen(isShow, credit, isShowSmallToolsAnimation);
        // A cell without objects (headless): its steps on screen come down to what would show, which
        // nothing reads while the credit is booked, so they go first and the credit last.
        if (isShow && itemType != ItemType::BingoEffect) {
            m_LabelShown = false;
            m_MarkShown = true;
        }
        if (credit) {
            m_Credited = true;
            DoSelectNodeDefatThing();
        }
    }
    // Books the reward of the cell's item into the round's counters. Every daub earns experience; most
    // cells carry nothing else, so the items' bookings stay out of the way.
    void DoSelectNodeDefatThing() {
        PlayerGlobalData::getXpForNowBureau() += itemType == ItemType::Xp ? 20 : 1;
        if (itemType != ItemType::None && itemType != ItemType::Xp) BookItemCredit();
    }
    void DoRealNodeSelectd(bool isShow, bool isDoSelectDefatThing, bool isShowAnimation);
    void PlaySoundByType() const;
    // The daub sound of an item, or null for items that play none.
    static const char* DaubSoundName(ItemType type);
    void DoDeflatUIAnimation(bool isShowAnimation);
    // Puts an item on the cell (an icon when isCreateObj and the HUD has a template for it) and returns
    // the icon made, if any. The one-cell auto-daub only shows its icon in passing; the cell keeps what it
    // carries. Inline: every start item of every simulated round lands here without an icon.
    eng::Node* SetNodeItemType(ItemType type, bool isCreateObj) {
        const ItemType before = itemType;
        if (type != ItemType::AutoSelect1) itemType = type;
        return isCreateObj ? ShowItemIcon(type, before) : nullptr;
    }
    void ShowSelectMoveAnimation(eng::Vec3 startPos, float time);

    // Whether the daub mark shows (tracked for cells without an object too).
    bool markShown() const { return m_MarkShown; }
    bool labelShown() const { return m_LabelShown; }
    // Whether the cell's reward has been credited (once per round).
    bool credited() const { return m_Credited; }
    // The grid the cell belongs to; its delayed steps keep the grid alive until they have run.
    RaltoGird* owner = nullptr;

private:
    eng::Node* ShowItemIcon(ItemType type, ItemType before);
    void ShowNumber();
    // What an item on the cell credits beside the daub's experience (out of line: most cells carry none).
    [[gnu::noinline]] void BookItemCredit();
    [[gnu::noinline]] void PlayRewardLater(bool isShowAnimation);
    // The daub of a cell with objects on screen (the credit, then what shows and plays).
    [[gnu::noinline]] void DaubOnScreen(bool isShow, bool credit, bool isShowSmallToolsAnimation);
    // Inline, as the daub that calls them: a headless cell only notes what would show.
    void ShowMark(bool show) {
        m_MarkShown = show;
        if (!seleced.Expired()) SetShown(seleced, show);
    }
    void ShowLabel(bool show) {
        m_LabelShown = show;
        if (!text.Expired()) SetShown(text, show);
    }
    static void SetShown(const eng::Ref<eng::Node>& object, bool show);
    void HideSmallTool();
    // Runs fn after seconds of game time on the scheduler, keeping the card alive meanwhile.
    template <class F>
    void Later(float seconds, F fn);
};
