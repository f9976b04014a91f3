/*
 * Books what a daubed cell earns and shows it on screen. For a cell with objects, the daub books
 * its credit at once into the round's counters, then swaps label for mark, and half a second later
 * plays the reward animation, which only displays what is already booked. The HUD, the tip and the
 * round are looked up through BingoRoundLinks at the moment of use and may be absent. Delayed
 * steps go through one helper that ties them to the card and its current deal.
 */
#include "bingo/BingoGirdNode.h"

#include <memory>
#include <string>

#include "bingo/BingoRoundLinks.h"
#include "bingo/PlayerDataMannager.h"
#include "bingo/RaltoGird.h"
#include "core/SchudleManger.h"
#include "engine/Node.h"
#include "engine/ui/Tween.h"
#include "profile/PlayerGlobalData.h"

// The queued closure holds a shared pointer to the grid, so a cell pointer captured in fn stays
// usable while it waits. The deal number is taken now and compared when the time is up: a step
// queued under generation 3 is dropped if the grid then reports 4.
template <class F>
void BingoGirdNode::Later(float seconds, F fn) {
    std::shared_ptr<eng::Object> keep;
    if (owner) keep = owner->weak_from_this().lock();
    // A card that no scene object owns cannot be kept alive, so nothing may wait on it.
    if (!keep) return;
    RaltoGird* grid = owner;
    const std::uint32_t deal = grid->cellGeneration();
    SchudleManger::instance()->Schudle(eng::Action<>([keep, grid, deal, fn]() mutable {
                                           // The cells of a card dealt anew since are other cells, and a
                                           // card whose round screen has closed has no round left to
                                           // show anything in: the links would lead into the next round
                                           // (a first diamond's tip there would pause it before its
                                           // first ball). What the daub earned was booked with the daub.
                                           if (grid->IsDestroyed() || grid->cellGeneration() != deal) return;
                                           fn();
                                       }),
                                       seconds);
}

// With a null item the method stops after clearing girdItem and leaves the label and mark
// references as they were. Otherwise the label and mark are set through ShowLabel and ShowMark, so
// the tracked flags and the objects start out agreeing.
void BingoGirdNode::InitItem(eng::Node* item) {
    girdItem.Reset(item);
    if (!item) return;
    if (owner) owner->NoteCellObjects();
    text.Reset(item->Find("Text"));
    seleced.Reset(item->Find("Selectd"));
    ShowLabel(true);
    ShowMark(false);
}

void BingoGirdNode::ShowNumber() {
    if (eng::Node* label = text.Get()) RaltoGird::SetLabelText(label, std::to_string(number));
}

void BingoGirdNode::SetShown(const eng::Ref<eng::Node>& object, bool show) {
    if (eng::Node* n = object.Get()) n->SetActive(show);
}

// Finds the icon by the name ShowItemIcon gave it and switches it off without destroying it.
void BingoGirdNode::HideSmallTool() {
    if (eng::Node* item = girdItem.Get())
        if (eng::Node* tool = item->Find(m_SmallToolsName)) tool->SetActive(false);
}

void BingoGirdNode::DaubOnScreen(bool isShow, bool credit, bool isShowSmallToolsAnimation) {
    if (credit) {
        // Set before the booking, because booking can call into the round; a daub of this cell
        // from there would find it already paid.
        m_Credited = true;
        DoSelectNodeDefatThing();
    }
    DoRealNodeSelectd(isShow, credit, isShowSmallToolsAnimation);
}

// Comes on top of the experience DoSelectNodeDefatThing has just added: a coin cell gives 100
// coins and 1 experience. The amounts are repeated in DoDeflatUIAnimation, so change both
// together.
void BingoGirdNode::BookItemCredit() {
    switch (itemType) {
        case ItemType::Coin: PlayerGlobalData::getCoinForNowBureau() += 100; break;
        case ItemType::Box: PlayerDataMannager::getBoxForNowBureau() += 1; break;
        case ItemType::Diamond: {
            int count = PlayerDataMannager::playerGameDiamonCount() + 1;
            PlayerDataMannager::SetplayerGameDiamonCount(count);
            if (count == 1) PlayerDataMannager::SetPlayerGetFirstGetGameDiamonTime(PlayerGlobalData::NowTicksText());
            if (count == 5) {
                // The fifth diamond cashes the whole pool into the round and starts the pool over.
                PlayerDataMannager::bonusPoolPaidForNowBureau() = PlayerDataMannager::PlayerGameCoinForDiamon();
                PlayerGlobalData::getCoinForNowBureau() += PlayerDataMannager::PlayerGameCoinForDiamon();
                // Must come after the two reads of the pool above. With a pool of 700 and a
                // starting pool of 500, the round gains 700 and the pool goes back to 500.
                PlayerDataMannager::SetPlayerGameCoinForDiamon(PlayerDataMannager::PlayerStartGameCoinForDiamon());
            }
            break;
        }
        case ItemType::AddTime:
            if (IBingoRound* round = BingoRoundLinks::round()) round->AddTime(10, false);
            break;
        case ItemType::ZhuanShi: PlayerGlobalData::getZhuanShiForNowBureau() += 1; break;
        case ItemType::MapSprite: PlayerDataMannager::palyerNowBureauGetXiaochuMapCount() += 1; break;
        case ItemType::AddBall_1:
            if (IBingoRound* round = BingoRoundLinks::round()) round->ToolsAddBingoNumber(1);
            break;
        default: break;
    }
}

// From DaubOnScreen the second flag is the credit decision, so a cell that has already paid plays
// no second reward. A BingoEffect cell keeps its label and mark hidden, since the effect takes
// their place.
void BingoGirdNode::DoRealNodeSelectd(bool isShow, bool isDoSelectDefatThing, bool isShowAnimation) {
    if (isShow && itemType != ItemType::BingoEffect) {
        ShowLabel(false);
        ShowMark(true);
    }
    // The reward animation plays on the cell's object; a headless cell has nothing to play it on.
    if (isDoSelectDefatThing && !girdItem.Expired()) PlayRewardLater(isShowAnimation);
}

void BingoGirdNode::PlayRewardLater(bool isShowAnimation) {
    if (girdItem.Get()) Later(kAnimationDelay, [this, isShowAnimation] { DoDeflatUIAnimation(isShowAnimation); });
}

// Items that are not listed, such as Bingo or MapSprite, give null, and PlaySoundByType then stays
// silent.
const char* BingoGirdNode::DaubSoundName(ItemType type) {
    switch (type) {
        case ItemType::None: return "daub";
        case ItemType::Coin: return "daub_coin";
        case ItemType::Xp: return "daub_xp";
        case ItemType::Diamond: return "daub_events";
        case ItemType::AddTime: return "add_time";
        case ItemType::ZhuanShi: return "daub_events";
        case ItemType::Box: return "daub_chest";
        default: return nullptr;
    }
}

void BingoGirdNode::PlaySoundByType() const {
    if (const char* name = DaubSoundName(itemType)) BingoRoundLinks::PlaySound(name);
}

void BingoGirdNode::DoDeflatUIAnimation(bool isShowAnimation) {
    // Place and item are copied because the follow-up steps run later, when the cell may already
    // carry BingoEffect.
    const eng::Vec3 at = pos;
    const ItemType type = itemType;
    auto hud = [] { return BingoRoundLinks::hud(); };
    auto icon = [hud, at, type] {
        if (IBingoHud* h = hud()) h->ShowFlayAdd(at, h->GetFlyPreFabByItemType(type), "");
    };
    auto xpLater = [this, hud, at] {
        Later(0.2f, [hud, at] {
            if (IBingoHud* h = hud()) h->ShowFlyXp(at, 1);
        });
    };
    if (type == ItemType::Diamond) {
        // Without the flourish the diamond comes from the middle of the round screen.
        const eng::Vec3 start = isShowAnimation ? at : eng::Vec3{0, 0, 0};
        if (isShowAnimation) xpLater();
        auto fly = [hud, start] {
            if (IBingoHud* h = hud()) h->ShowFlyDiamon(start);
            BingoRoundLinks::PlaySound("gem_move");
        };
        // The count was raised when the daub was booked, so the first diamond reads 1 here, not 0.
        if (PlayerDataMannager::playerGameDiamonCount() == 1) {
            // The room's first diamond explains the pool first; once the round is over there is no one to tell.
            if (PlayerDataMannager::gameState() != GameState::GameOver) {
                // The flight is handed to the tip as its action instead of being started here;
                // without a tip it starts at once.
                if (IBingoReadingTip* tip = BingoRoundLinks::readingTip())
                    tip->ShowBoundPoolTip(eng::Action<>(fly));
                else
                    fly();
            }
        } else {
            fly();
        }
    } else if (type == ItemType::AddTime) {
        if (isShowAnimation) {
            xpLater();
            icon();
        }
        // Shown even without the flourish; 10 matches the seconds booked with the daub.
        if (IBingoHud* h = hud()) h->ShowTimeAddEffect(10);
    } else if (isShowAnimation) {
        switch (type) {
            case ItemType::None:
                if (IBingoHud* h = hud()) h->ShowFlyXp(at, 1);
                break;
            case ItemType::Coin:
                icon();
                Later(0.2f, [hud, at] {
                    if (IBingoHud* h = hud()) h->ShowFlyCoin(at, 100);
                });
                break;
            case ItemType::Xp:
                icon();
                Later(0.2f, [hud, at] {
                    if (IBingoHud* h = hud()) h->ShowFlyXp(at, 20);
                });
                break;
            case ItemType::Bingo:
                xpLater();
                icon();
                // Two seconds after the daub (0.5 + 1.5) the cell turns into the effect, which
                // hides its mark. m_Credited is what keeps a later daub from paying again.
                Later(1.5f, [this] { SetNodeItemType(ItemType::BingoEffect, true); });
                break;
            case ItemType::ZhuanShi:
            case ItemType::Box:
            case ItemType::MapSprite:
            case ItemType::AddBall_1:
                xpLater();
                icon();
                break;
            default: xpLater(); break;
        }
    }
    // The icon leaves the cell with or without the flourish.
    if (type != ItemType::None) HideSmallTool();
}

eng::Node* BingoGirdNode::ShowItemIcon(ItemType type, ItemType before) {
    IBingoHud* hud = BingoRoundLinks::hud();
    eng::Node* prefab = hud ? hud->GetFlyPreFabByItemType(type) : nullptr;
    if (type == ItemType::BingoEffect) {
        // SetNodeItemType has already overwritten itemType, so the earlier type comes in as a
        // parameter; it keeps a second effect from being stacked on the first.
        if (before == ItemType::BingoEffect) return nullptr;
        ShowMark(false);
        ShowLabel(false);
        HideSmallTool();
    }
    eng::Node* cell = girdItem.Get();
    if (!prefab || !cell) return nullptr;
    eng::Node* iconNode = RaltoGird::CopyObject(*prefab, cell);
    if (!iconNode) return nullptr;
    iconNode->SetActive(true);
    // The separate name keeps HideSmallTool from switching off the effect.
    iconNode->name = type == ItemType::BingoEffect ? m_BingGoEffectName : m_SmallToolsName;
    // First child: drawn beneath the label and the mark.
    iconNode->SetAsFirstSibling();
    iconNode->SetLocalPosition({0, 0, 0});
    return iconNode;
}

// The mark slides from startPos to the cell while the number stays readable, and the label goes
// only on arrival. m_MarkShown is set at the start, so SetNodeSelectd leaves a cell that is
// already Selected alone from then on.
void BingoGirdNode::ShowSelectMoveAnimation(eng::Vec3 startPos, float time) {
    eng::Node* mark = seleced.Get();
    ShowMark(true);
    if (mark) {
        mark->SetWorldPosition(startPos);
        eng::Tween::Move(mark, pos, time);
    }
    Later(time, [this] { ShowLabel(false); });
}
