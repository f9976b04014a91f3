/*
 * Runs the tool area of a bingo round: the ball caller, the clock, the power meter, the pictures
 * that fly off daubed cells, and the bonus pool of five diamonds. Awake finds the child nodes and
 * registers this object as the instance and as the HUD, so it has to run before the show calls,
 * which skip whatever node is absent. Templates stay hidden; an effect is a copy of one, tweened
 * and then destroyed by a RoundDelay routine timed to outlast the tweens. The pool's count, window
 * and coins belong to BingoRoundRules and PlayerDataMannager, so this code reads them afresh to
 * draw them and asks the rules to grow, close or reset the pool.
 */
#include "bingo/BingoToolUiCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "bingo/BingoGameUiCtrl.h"
#include "bingo/BingoRoundRules.h"
#include "bingo/BingoRoundSound.h"
#include "bingo/PlayerDataMannager.h"
#include "bingo/RaltoGird.h"
#include "bingo/RoundDelay.h"
#include "core/UIManager.h"
#include "core/UIType.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiJson.h"
#include "profile/PlayerGlobalData.h"
#include "widgets/UIAnimation.h"

using eng::Node;
using D = PlayerDataMannager;

namespace {
// The order matters: Awake pairs entry i with entry i of its own list of template references, so a
// path added or moved here must be added or moved there too.
const char* const kFlyPaths[] = {"FlyObj/Coin",     "FlyObj/Xp",       "FlyObj/diamon",   "FlyObj/AddXp",
                                 "FlyObj/AddCoin",  "FlyObj/BingoEffect", "FlyObj/Bingo", "FlyObj/Box",
                                 "FlyObj/AddTime",  "FlyObj/Auto1",    "FlyObj/Auto2",    "FlyObj/Auto3",
                                 "FlyObj/Auto4",    "FlyObj/ZhuanShi", "FlyObj/Map",      "FlyObj/AddBall_1"};

// Passes a null node through as null, so a failed Find can be handed straight in.
template <class T>
T* Part(Node* n) {
    return n ? n->GetComponent<T>() : nullptr;
}
template <class T>
T* PartInChildren(Node* n) {
    return n ? n->GetComponentInChildren<T>(true) : nullptr;
}
// Writes to the text on the node or below it; a null node or one without a text is left alone.
void SetText(Node* n, const std::string& s) {
    if (auto* t = PartInChildren<eng::Text>(n)) t->text = s;
}
// Two is the least width, not a limit: 5 gives "05" and 120 gives "120". The buffer holds the
// longest 64-bit value with its sign and terminator.
std::string TwoDigits(long long v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lld", v);
    return buf;
}
}  // namespace

// Null before the first Awake and after the registered object's OnDestroy, so callers have to
// check it.
BingoToolUiCtrl* BingoToolUiCtrl::instance() {
    return eng::Runtime::Current().Statics<Statics>().instance.Get();
}

// Lists the paths that Awake looks up. Keep the two in step when a node is renamed.
std::vector<std::string> BingoToolUiCtrl::RequiredChildPaths() const {
    std::vector<std::string> p = {"Ballprefabs",
                                  "Ball/Target",
                                  "Ball/AnimaCreatePos",
                                  "Ball/AnimDestroyPos",
                                  "Ball/Background",
                                  "SelecdMoveStarPos",
                                  "TempObjParent",
                                  "BunsPooL",
                                  "BunsPooL/DiamondList",
                                  "BunsPooL/TimeText",
                                  "BunsPooL/Coin",
                                  "BunsPooL/AddCoinText",
                                  "Power",
                                  "Power/Background/Image",
                                  "Power/PowerTip",
                                  "Power/PowerUp",
                                  "Power/Cooling",
                                  "Power/Background/NoPower",
                                  "Power/Background",
                                  "Power/SliderBack",
                                  "GameTime/Time",
                                  "GameTime/TimeReduceEeffect",
                                  "GameTime/TimeAddEeffect",
                                  "BackHome",
                                  "BingoEffect"};
    for (const char* f : kFlyPaths) p.emplace_back(f);
    return p;
}

// Prefers the running round's own node. Without one it climbs from this node until the parent is
// named "UIRoot" or there is no parent: under UIRoot/Screen/Tools it returns Screen.
Node* BingoToolUiCtrl::RoundScreen() const {
    if (BingoGameUiCtrl* round = BingoGameUiCtrl::instance()) return round->node();
    Node* n = node();
    while (n && n->parent() && n->parent()->name != "UIRoot") n = n->parent();
    return n;
}

// References are resolved first, then ChildAwake runs, then InitToolsUI draws the pool; the last
// step reads references set here, so it can't move up.
void BingoToolUiCtrl::Awake() {
    runtime().Statics<Statics>().instance.Reset(this);
    m_HudLink = BingoRoundLinks::Install(static_cast<IBingoHud*>(this));
    if (Node* prefabs = Find("Ballprefabs")) {
        // The children of Ballprefabs must stand in the order of the BallColor values, because
        // CreateBall uses the colour as an index into this array.
        for (std::size_t i = 0; i < m_BallPrefabs.size(); ++i) {
            m_BallPrefabs[i].Reset(prefabs->GetChild(i));
            if (Node* b = prefabs->GetChild(i)) b->SetActive(false);
        }
        prefabs->SetActive(false);
    }
    m_BallShowPos.Reset(Find("Ball/Target"));
    m_BallAnimaTionCreatePos.Reset(Find("Ball/AnimaCreatePos"));
    m_BallAnimaTionDestroyPos.Reset(Find("Ball/AnimDestroyPos"));
    m_BallBackGround.Reset(Find("Ball/Background"));
    moveSelecdStartPos.Reset(Find("SelecdMoveStarPos"));
    eng::Ref<Node>* fly[] = {&coinPrefab,   &xpPrefab,    &diamonPrefab, &addXpPrefab,   &addCoinPrefab, &bingoEffectPrefab,
                             &bingoPrefab,  &boxPrefab,   &addTimePrefab, &auto1Prefab,  &auto2Prefab,   &auto3Prefab,
                             &auto4Prefab,  &zhuanShiPrefab, &mapSpirte, &addBall_1Prefab};
    for (std::size_t i = 0; i < std::size(fly); ++i) fly[i]->Reset(Find(kFlyPaths[i]));
    // Hiding the parent hides the whole set of templates. Flying copies still show because they
    // are placed under TempObjParent instead.
    if (Node* flyObj = Find("FlyObj")) flyObj->SetActive(false);
    m_TempObjParent.Reset(Find("TempObjParent"));
    m_BunsPooL.Reset(Find("BunsPooL"));
    m_BunsDiamonList.Reset(Find("BunsPooL/DiamondList"));
    m_BunsTimeText.Reset(Part<eng::Text>(Find("BunsPooL/TimeText")));
    // A starting value only; InitToolsUI replaces it when a bonus window is already running.
    m_FirstGetDiaminTime = runtime().NowTicks();
    m_BunsCoinText.Reset(Part<eng::Text>(Find("BunsPooL/Coin")));
    m_BunsAddCoinText.Reset(Find("BunsPooL/AddCoinText"));
    m_Power.Reset(Find("Power"));
    m_PowerCoin.Reset(Find("Power/Background/Image"));
    m_PowerTips.Reset(Find("Power/PowerTip"));
    m_ChargingSlider.Reset(Part<eng::Slider>(Find("Power/PowerUp")));
    m_CoolDownSlider.Reset(Part<eng::Slider>(Find("Power/Cooling")));
    m_NoPowerImage.Reset(Part<eng::Image>(Find("Power/Background/NoPower")));
    m_PowerIcon.Reset(Part<eng::Image>(m_PowerCoin.Get()));
    m_TimeText.Reset(Part<eng::Text>(Find("GameTime/Time")));
    m_ReduceTimeEffect.Reset(Find("GameTime/TimeReduceEeffect"));
    m_AddTimeEffect.Reset(Find("GameTime/TimeAddEeffect"));
    m_BackHomeBtn.Reset(Part<eng::Button>(Find("BackHome")));
    m_BingoEffectParent.Reset(Find("BingoEffect"));
    backgroundImage.Reset(Find("Power/Background"));
    sliderBack.Reset(Find("Power/SliderBack"));

    // These serve as position markers or templates, so they are hidden; their positions are still
    // read, and copies made from them are switched on one by one.
    for (Node* marker : {m_BallShowPos.Get(), m_BallAnimaTionCreatePos.Get(), m_BallAnimaTionDestroyPos.Get(),
                         m_BunsAddCoinText.Get(), m_ReduceTimeEffect.Get(), m_AddTimeEffect.Get()})
        if (marker) marker->SetActive(false);
    if (auto* s = m_ChargingSlider.Get()) s->node()->SetActive(false);
    if (auto* s = m_CoolDownSlider.Get()) s->node()->SetActive(false);
    if (auto* b = m_BackHomeBtn.Get()) b->onClick.Add(eng::Action<>::Of(this, &BingoToolUiCtrl::OnClickBackHomeBtn));
    ChildAwake();
    InitToolsUI();
}

void BingoToolUiCtrl::Start() {
    m_BallBackgroundIsRota = true;
    ChildStart();
}

void BingoToolUiCtrl::OnDestroy() {
    // The fifth diamond paid the pool at its daub; emptying the slots 2 s after it lands is only the
    // show. A screen gone before then must still start the set over, or the room keeps five diamonds
    // (and rolls no new ones) until its window runs out.
    BingoRoundRules::BonusPoolCashedOut();
    m_HudLink.Reset();
    auto& slot = runtime().Statics<Statics>().instance;
    // Clears the slot only if it still holds this object or is already empty. If a newer screen
    // has registered itself meanwhile, its entry stays.
    if (slot.Get() == this || !slot.Get()) slot.Reset(nullptr);
}

void BingoToolUiCtrl::InitToolsUI() {
    // Five held means paid (the game stopped before the set started over): a new set begins.
    BingoRoundRules::BonusPoolCashedOut();
    RefreshBunsCoinText();
    const std::int64_t now = runtime().NowTicks();
    const std::optional<std::int64_t> left = BingoRoundRules::BonusPoolTimeLeft(now);
    if (!left) {
        m_IsShowBunsTime = false;
        if (auto* t = m_BunsTimeText.Get()) t->text = "00:00:00";
    } else {
        // Works the start of the window back from the time left: with a span of 100 ticks and 30
        // left, 70 have passed, so the start is now - 70.
        m_FirstGetDiaminTime = now - (m_TotalTimeSpan - *left);
        m_BunsTimeSpan = *left;
        // The close call stands first so that it runs whatever the time left says; either sign of
        // an ended window leads to the reset.
        if (BingoRoundRules::CloseBonusPoolWindowIfOver(now) || *left <= 0) {
            ResetBunsDiamonData();
        } else {
            m_IsShowBunsTime = true;
            RefreshBunsTime();
        }
    }
    // Emptied first so that a second call doesn't append duplicates, which would leave
    // ShowBingoEffect with a longer list than there are templates.
    m_BingoEffectPrefabs.clear();
    if (Node* effects = m_BingoEffectParent.Get())
        for (std::size_t i = 0; i < effects->childCount(); ++i) {
            m_BingoEffectPrefabs.emplace_back(effects->GetChild(i));
            effects->GetChild(i)->SetActive(false);
        }
    // Read after the cash-out and window checks above, since those may start the set over. With 3
    // diamonds, slots 0 to 2 are uncovered and slots 3 and 4 covered.
    const int d = D::playerGameDiamonCount();
    for (int i = 0; i < 5; ++i) SetBunsHue(i, i >= d);
}

// The slot counts from 0. Its "Hue" child is the cover, so true means the diamond is not yet
// collected.
void BingoToolUiCtrl::SetBunsHue(int slot, bool covered) {
    Node* list = m_BunsDiamonList.Get();
    Node* s = list ? list->GetChild(static_cast<std::size_t>(slot)) : nullptr;
    if (Node* hue = s ? s->Find("Hue") : nullptr) hue->SetActive(covered);
}

void BingoToolUiCtrl::RefreshBunsCoinText() {
    if (auto* t = m_BunsCoinText.Get()) t->text = PlayerGlobalData::GetMonoyString(D::PlayerGameCoinForDiamon(), ',', 3);
}

void BingoToolUiCtrl::RefreshBunsTime() {
    auto* t = m_BunsTimeText.Get();
    if (!t) return;
    // Whole seconds, with a negative rest shown as zero. 3725 seconds gives 1 hour, 62 % 60 = 2
    // minutes and 5 seconds: "01:02:05".
    const long long secs = std::max<long long>(0, m_BunsTimeSpan / kTicksPerSecond);
    t->text = TwoDigits(secs / 3600) + ":" + TwoDigits(secs / 60 % 60) + ":" + TwoDigits(secs % 60);
}

void BingoToolUiCtrl::Update() {
    const float dt = static_cast<float>(runtime().clock.deltaTime);
    // Scaled by the frame time, so the background turns at the same speed whatever the frame rate.
    if (m_BallBackgroundIsRota)
        if (Node* bg = m_BallBackGround.Get()) bg->rect.rotation += m_BallBackgroundRotaSpeed.z * dt;
    if (m_IsShowBunsTime) {
        m_CurrentBounUpTextTime += dt;
        // The countdown is redrawn about once a second. Dropping the fraction beyond one second
        // causes no drift, because the time left is asked from the rules again rather than counted
        // down here.
        if (m_CurrentBounUpTextTime > 1) {
            m_CurrentBounUpTextTime = 0;
            const std::int64_t now = runtime().NowTicks();
            // No window counts as no time left, so a window closed elsewhere also ends in the
            // reset below. That reset clears m_IsShowBunsTime, which keeps this branch from
            // running again.
            m_BunsTimeSpan = BingoRoundRules::BonusPoolTimeLeft(now).value_or(0);
            RefreshBunsTime();
            if (m_BunsTimeSpan <= 0) {
                BingoRoundRules::CloseBonusPoolWindowIfOver(now);
                ResetBunsDiamonData();
            }
        }
    }
}

// ---------------------------------------------------------------- ball caller

BallColor BingoToolUiCtrl::ColorOfNumber(int number) {
    // Fifteen numbers to a colour, upper bound included: 15 is BallB, 16 is BallI, 60 is BallG,
    // and from 61 on it is Ball0.
    if (number <= 15) return BallColor::BallB;
    if (number <= 30) return BallColor::BallI;
    if (number <= 45) return BallColor::BallN;
    if (number <= 60) return BallColor::BallG;
    return BallColor::Ball0;
}

// If no copy can be made, the ball on show stays. Without animation the swap is immediate and no
// number is spoken from here; with it, the new ball becomes m_CurrentBall at once, so a call
// arriving within the 0.3 s rolls that one out in turn.
void BingoToolUiCtrl::ShowCurrentNumber(int number, bool isShowAnimation) {
    Node* ball = CreateBall(ColorOfNumber(number), number);
    if (!ball) return;
    if (!isShowAnimation) {
        if (Node* target = m_BallShowPos.Get()) ball->SetLocalPosition(target->GetLocalPosition());
        if (Node* old = m_CurrentBall.Get()) eng::Destroy(old);
        m_CurrentBall.Reset(ball);
        return;
    }
    if (Node* from = m_BallAnimaTionCreatePos.Get()) ball->SetLocalPosition(from->GetLocalPosition());
    // The new ball rolls in onto the resting place while the old one rolls out and shrinks away.
    if (Node* target = m_BallShowPos.Get())
        eng::Tween::LocalMove(ball, target->GetLocalPosition(), 0.3)->SetEase(eng::Ease::OutBack);
    eng::Ref<Node> old = m_CurrentBall;
    if (Node* o = old.Get()) {
        if (Node* to = m_BallAnimaTionDestroyPos.Get()) eng::Tween::LocalMove(o, to->GetLocalPosition(), 0.3);
        eng::Tween::Scale(o, 0.3f, 0.3);
    }
    eng::Ref<Node> next(ball);
    // Until the swap the older ball is still the current one; a newer ball arriving meanwhile replaces
    // both, so no ball is ever left behind.
    m_CurrentBall = next;
    // The wait equals the length of the roll, so the old ball goes when its way out is done and
    // the number is played as the new one arrives. The old ball is captured by reference holder
    // and checked again, as it may be gone by then.
    StartRoutine(RoundDelay(0.3, [old, number] {
        if (Node* o = old.Get()) eng::Destroy(o);
        RoundSound::PlayNumber(number);
    }));
}

Node* BingoToolUiCtrl::CreateBall(BallColor color, int number) {
    Node* tmpl = m_BallPrefabs[static_cast<std::size_t>(color)].Get();
    Node* target = m_BallShowPos.Get();
    // Balls share the parent of the target marker, so the local positions of the markers can be
    // given to a ball unchanged.
    Node* parent = target ? target->parent() : node();
    if (!tmpl || !parent) return nullptr;
    Node* ball = RaltoGird::CopyObject(*tmpl, parent);
    if (!ball) return nullptr;
    ball->SetActive(true);
    ball->name = "CurrentBall";
    SetText(ball->Find("Number"), std::to_string(number));
    return ball;
}

// Picks the colour by the same bounds as ColorOfNumber (below 16 equals up to 15); change both
// together.
Node* BingoToolUiCtrl::CreateBall(int number) {
    BallColor c = number < 16   ? BallColor::BallB
                  : number <= 30 ? BallColor::BallI
                  : number <= 45 ? BallColor::BallN
                  : number <= 60 ? BallColor::BallG
                                 : BallColor::Ball0;
    return CreateBall(c, number);
}

// ---------------------------------------------------------------- clock

std::string BingoToolUiCtrl::TimeText(int time) {
    // Negative time shows as zero. 125 gives 125 / 60 = 2 and 125 % 60 = 5, so "02:05"; the first
    // zero is fixed text.
    if (time < 0) time = 0;
    return "0" + std::to_string(time / 60) + ":" + TwoDigits(time % 60);
}

void BingoToolUiCtrl::ShowTime(int time) {
    if (auto* t = m_TimeText.Get()) t->text = TimeText(time);
}

// The sign of the argument doesn't matter: 5 and -5 both show "+5" here and "-5" in the reduce
// effect.
void BingoToolUiCtrl::ShowTimeAddEffect(int count) { ShowTimeEffect(std::abs(count), m_AddTimeEffect.Get()); }
void BingoToolUiCtrl::ShowTimeReduceEffect(int count) { ShowTimeEffect(-std::abs(count), m_ReduceTimeEffect.Get()); }

void BingoToolUiCtrl::ShowTimeEffect(int count, Node* prefab) {
    if (!prefab || !prefab->parent()) return;
    Node* copy = RaltoGird::CopyObject(*prefab, prefab->parent());
    if (!copy) return;
    copy->SetActive(true);
    if (Node* time = copy->Find("Time")) {
        // Only a positive count needs its sign added; a negative one brings its minus with it.
        SetText(time, (count > 0 ? "+" : "") + std::to_string(count));
        time->rect.scale = {0, 0};
        eng::Tween::Scale(time, 1.0f, 0.7)->SetEase(eng::Ease::OutBack);
    }
    if (Node* anim = copy->Find("Animation")) anim->AddComponent<UIAnimation>()->m_TimeInterval = 0.2f;
    eng::Ref<Node> keep(copy);
    StartRoutine(RoundDelay(1.0, [keep] {
        if (Node* c = keep.Get()) eng::Destroy(c);
    }));
}

// ---------------------------------------------------------------- power meter

void BingoToolUiCtrl::ChangeToolsIcon(ItemType type) {
    // Undoes ShowNoPower, which may have hidden the meter's background.
    HelpAddPower(false);
    m_CurrentType = type;
    if (auto* s = m_ChargingSlider.Get()) s->node()->SetActive(false);
    // A type without a picture stops here: it is already the current type, but the icon keeps what
    // it showed.
    if (!GetFlyPreFabByItemType(type)) return;
    // Numbers this change so that a delayed swap can tell whether a later one has come. Without
    // it, an earlier timer would put up the newer item before that item's own second of cooling
    // down had passed.
    const std::uint32_t swap = ++m_IconSwap;
    eng::Slider* cool = m_CoolDownSlider.Get();
    if (cool && cool->node()->activeSelf()) {
        // The cool-down slider drains to 0 in one second, and the new icon waits exactly as long.
        LerpSlider(cool, 0, 1);
        StartRoutine(RoundDelay(1.0, [this, swap] {
            if (swap == m_IconSwap) ShowNewPowerIcon();
        }));
    } else {
        ShowNewPowerIcon();
    }
}

// The meter shows an item the way the cards do: a copy of its whole picture, every part of it, fitted into
// the icon's place and tinted as one. The copy replaces the last one, so nothing of an earlier item's shape
// stays behind. The icon's own graphic stays beneath as the socket: a faded item reads on it as it does on
// a white cell.
void BingoToolUiCtrl::SetIconPicture(Node* from, eng::Color tint) {
    Node* icon = m_PowerCoin.Get();
    if (!icon) return;
    if (Node* old = m_PowerIconShown.Get()) eng::Destroy(old);
    m_PowerIconShown.Reset(nullptr);
    Node* copy = from ? RaltoGird::CopyObject(*from, icon) : nullptr;
    if (copy) {
        const eng::Vec2 room = icon->Size(), size = from->Size();
        // The smaller ratio keeps the proportions and fits both sides: a 160 x 100 picture in an
        // 80 x 80 icon gives min(0.5, 0.8) = 0.5, shown as 80 x 50. A picture with no size keeps
        // scale 1, which avoids dividing by zero.
        const float fit = size.x > 0 && size.y > 0 ? std::min(room.x / size.x, room.y / size.y) : 1.f;
        copy->name = "Shown";
        copy->rect.anchorMin = copy->rect.anchorMax = copy->rect.pivot = {0.5f, 0.5f};
        copy->rect.anchoredPosition = {0, 0};
        copy->rect.sizeDelta = size;
        copy->rect.scale = {fit, fit};
        copy->SetActive(true);
        m_PowerIconShown.Reset(copy);
    }
    // Comes last so that it reaches the new copy, or the icon's own graphic when there is no copy.
    TintPowerIcon(tint);
}

void BingoToolUiCtrl::TintPowerIcon(eng::Color tint) {
    if (Node* shown = m_PowerIconShown.Get()) {
        // The group is added on first use and then reused, and it tints the picture with its parts
        // together; setting one image's colour would miss the others.
        auto* group = shown->GetComponent<eng::CanvasGroup>();
        if (!group) group = shown->AddComponent<eng::CanvasGroup>();
        group->tint = tint;
    } else if (eng::Image* own = m_PowerIcon.Get()) {
        own->color = tint;
    }
}

// Takes the current type when it runs, not when it was scheduled, and records it in
// m_IconShowsType so that charging and powering up can tell whether the icon must be redrawn.
void BingoToolUiCtrl::ShowNewPowerIcon() {
    SetIconPicture(GetFlyPreFabByItemType(m_CurrentType), D::ToolsOnGirdColor);
    m_IconShowsType = m_CurrentType;
    if (auto* s = m_CoolDownSlider.Get()) s->node()->SetActive(false);
    if (auto* s = m_ChargingSlider.Get()) s->SetValueWithoutNotify(0);
    ShowPowerTip(PowerTipType::None);
}

void BingoToolUiCtrl::ShowPowerCharge(float value) {
    HelpAddPower(false);
    if (auto* s = m_ChargingSlider.Get()) s->node()->SetActive(true);
    if (auto* s = m_CoolDownSlider.Get()) s->node()->SetActive(false);
    ShowPowerTip(PowerTipType::Charging);
    // The icon may still show an earlier item or the no-power picture, for which the recorded type
    // is None.
    if (m_IconShowsType != m_CurrentType) {
        SetIconPicture(GetFlyPreFabByItemType(m_CurrentType), D::ToolsOnGirdColor);
        m_IconShowsType = m_CurrentType;
    }
    RoundSound::Play("powerup_charge");
    LerpSlider(m_ChargingSlider.Get(), value, 1);
    // A full meter gets one second for the slider to reach the end; then ShowPowerUp runs, and a
    // second later ShowCoolDown.
    if (value >= 1) StartRoutine(RoundDelay(1.0, [this] { ShowPowerUp(); }));
}

void BingoToolUiCtrl::ShowPowerUp() {
    HelpAddPower(false);
    if (auto* s = m_ChargingSlider.Get()) {
        s->node()->SetActive(true);
        // Set outright, so the meter reads full even if the charging animation hasn't finished or
        // didn't run.
        s->SetValueWithoutNotify(1);
    }
    if (auto* s = m_CoolDownSlider.Get()) s->node()->SetActive(false);
    ShowPowerTip(PowerTipType::PowerUp);
    // A cool-down left over from the item before may have put the no-power picture up meanwhile (with
    // several cards one ball can charge the meter more than once): light the item being powered.
    if (m_CurrentType != ItemType::None && m_IconShowsType != m_CurrentType) {
        SetIconPicture(GetFlyPreFabByItemType(m_CurrentType), D::ToolsOnGirdColor);
        m_IconShowsType = m_CurrentType;
    }
    // Full white replaces the faded tint the icon had while charging, which is what makes the item
    // look lit.
    TintPowerIcon({1, 1, 1, 1});
    StartRoutine(RoundDelay(1.0, [this] { ShowCoolDown(); }));
}

void BingoToolUiCtrl::ShowCoolDown() {
    RoundSound::Play("cooldown");
    if (auto* s = m_ChargingSlider.Get()) s->node()->SetActive(false);
    if (auto* s = m_CoolDownSlider.Get()) {
        s->node()->SetActive(true);
        // The cool-down starts full and stays so; it is ChangeToolsIcon that drains it when the
        // next item comes.
        s->SetValueWithoutNotify(1);
    }
    SetIconPicture(m_NoPowerImage.Get() ? m_NoPowerImage->node() : nullptr, D::ToolsOnGirdColor);
    // None records that no item is on the icon, so the next charge or power-up draws its item
    // again even if the type hasn't changed.
    m_IconShowsType = ItemType::None;
    ShowPowerTip(PowerTipType::CoolDown);
    HelpAddPower(false);
}

void BingoToolUiCtrl::ShowNoPower() {
    if (auto* s = m_ChargingSlider.Get()) s->node()->SetActive(false);
    if (auto* s = m_CoolDownSlider.Get()) s->node()->SetActive(false);
    SetIconPicture(m_NoPowerImage.Get() ? m_NoPowerImage->node() : nullptr, D::ToolsOnGirdColor);
    m_IconShowsType = ItemType::None;
    ShowPowerTip(PowerTipType::NoPower);
    // Placed last because it hides the background, and the icon inside it, leaving the NoPower tip
    // to be seen.
    HelpAddPower(true);
}

void BingoToolUiCtrl::HelpAddPower(bool open) {
    Node* bg = backgroundImage.Get();
    // Open and a visible background are opposites, so when the two flags differ the meter is
    // already in the state asked for and nothing is touched.
    if (!bg || bg->activeSelf() != open) return;
    bg->SetActive(!open);
    if (Node* track = sliderBack.Get()) track->SetActive(!open);
}

// The tips must stand in the order of the PowerTipType values: the child whose index equals the
// type is shown and the others hidden. A value with no matching child hides them all.
void BingoToolUiCtrl::ShowPowerTip(PowerTipType type) {
    m_ShownTip = type;
    Node* tips = m_PowerTips.Get();
    if (!tips) return;
    for (std::size_t i = 0; i < tips->childCount(); ++i)
        tips->GetChild(i)->SetActive(static_cast<int>(i) == static_cast<int>(type));
}

void BingoToolUiCtrl::LerpSlider(eng::Slider* slider, float value, float time) {
    // The routine divides by the time, so zero or less is turned away here and the slider keeps
    // its value.
    if (!slider || time <= 0) return;
    StartRoutine(LerpSliderRoutine(eng::Ref<eng::Slider>(slider), value, time));
}

eng::Routine BingoToolUiCtrl::LerpSliderRoutine(eng::Ref<eng::Slider> slider, float value, float time) {
    eng::Slider* s = slider.Get();
    if (!s) co_return;
    const float from = s->value();
    const double start = runtime().clock.time;
    while (true) {
        co_await eng::NextFrame{};
        // Looked up again after the wait, because the slider may have been destroyed between
        // frames; a pointer kept from before could be dangling.
        s = slider.Get();
        if (!s) co_return;
        // The share of time passed, held at 1 so the last step lands on the target. From 0.2 to
        // 0.8, half the time gives 0.2 + 0.6 * 0.5 = 0.5.
        const float t = static_cast<float>(std::min(1.0, (runtime().clock.time - start) / time));
        s->SetValueWithoutNotify(from + (value - from) * t);
        if (t >= 1) co_return;
    }
}

// ---------------------------------------------------------------- fly effects

Node* BingoToolUiCtrl::GetFlyPreFabByItemType(ItemType type) {
    // Returns the shared template itself, so callers must copy it before changing anything. Null
    // means a type without a picture or a node that wasn't found.
    switch (type) {
        case ItemType::Coin: return coinPrefab.Get();
        case ItemType::Xp: return xpPrefab.Get();
        case ItemType::Box: return boxPrefab.Get();
        case ItemType::Diamond: return diamonPrefab.Get();
        case ItemType::BingoEffect: return bingoEffectPrefab.Get();
        case ItemType::Bingo: return bingoPrefab.Get();
        case ItemType::AddTime: return addTimePrefab.Get();
        case ItemType::ZhuanShi: return zhuanShiPrefab.Get();
        case ItemType::AutoSelect1: return auto1Prefab.Get();
        case ItemType::AutoSelect2: return auto2Prefab.Get();
        case ItemType::AutoSelect3: return auto3Prefab.Get();
        case ItemType::AutoSelect4: return auto4Prefab.Get();
        case ItemType::MapSprite: return mapSpirte.Get();
        case ItemType::AddBall_1: return addBall_1Prefab.Get();
        default: return nullptr;
    }
}

void BingoToolUiCtrl::ShowFlayAdd(eng::Vec3 startPos, Node* prefab, const std::string& showText) {
    Node* parent = m_TempObjParent.Get();
    if (!prefab || !parent) return;
    Node* copy = RaltoGird::CopyObject(*prefab, parent);
    if (!copy) return;
    copy->SetActive(true);
    // No text means a plain item picture, which has its own animation; the copy is handed over,
    // and FlyItemIcon destroys it.
    if (showText.empty()) {
        FlyItemIcon(copy, startPos);
        return;
    }
    // The fade ends at the graphic's own colour with alpha 0, read before the faded tint is put on
    // it.
    eng::Color end{1, 1, 1, 0};
    eng::Graphic* faded = nullptr;
    if (auto* text = PartInChildren<eng::Text>(copy)) {
        text->text = showText;
        end = text->color;
        end.a = 0;
        if (text->node() != copy) text->color = D::ToolsOnGirdColor;
        faded = text;
    }
    // An image on the copy itself takes the place of the text as the graphic that brightens and
    // fades.
    if (auto* image = Part<eng::Image>(copy)) {
        end = image->color;
        end.a = 0;
        image->color = D::ToolsOnGirdColor;
        faded = image;
    }
    copy->SetWorldPosition(startPos);
    eng::Tween::Scale(copy, eng::Vec2{1.3f, 1.3f}, 0.5);
    if (faded) eng::Tween::ColorTo(faded, {1, 1, 1, 1}, 0.5);
    // Move works in world positions, so the rise of 60 local units is converted first.
    const eng::Vec3 up = startPos + eng::Vec3{0, 60 * D::localToWroldRate().x, 0};
    eng::Tween::Move(copy, up, 0.5)->SetDelay(0.5);
    if (faded) eng::Tween::ColorTo(faded, end, 0.5)->SetDelay(1.0);
    eng::Ref<Node> keep(copy);
    // By 0.5 s the copy has grown, by 1.0 s risen and by 1.5 s faded; 1.6 s leaves a little room
    // before it is destroyed. Lengthen this along with the tweens.
    StartRoutine(RoundDelay(1.6, [keep] {
        if (Node* c = keep.Get()) eng::Destroy(c);
    }));
}

// A daubed item's picture leaves its cell as a whole: it brightens from its faded look on the card, grows,
// rises and fades out, every part of it together (its marks included).
void BingoToolUiCtrl::FlyItemIcon(Node* copy, eng::Vec3 startPos) {
    auto* group = copy->AddComponent<eng::CanvasGroup>();
    group->tint = D::ToolsOnGirdColor;
    const eng::Color from = D::ToolsOnGirdColor, lit{1, 1, 1, 1}, gone{1, 1, 1, 0};
    eng::Ref<eng::CanvasGroup> ref(group);
    // Two tweens drive the same tint one after the other: the first ends at 0.5 s, the picture
    // stays lit while it rises, and the second starts at 1.0 s. Overlapping them would make both
    // write the tint in the same frame.
    eng::Tween::Value(copy, 0, 1, 0.5, eng::Action<float>([ref, from, lit](float t) {
                          if (auto* g = ref.Get()) g->tint = eng::Lerp(from, lit, t);
                      }));
    eng::Tween::Value(copy, 0, 1, 0.5, eng::Action<float>([ref, lit, gone](float t) {
                          if (auto* g = ref.Get()) g->tint = eng::Lerp(lit, gone, t);
                      }))
        ->SetDelay(1.0);
    copy->SetWorldPosition(startPos);
    eng::Tween::Scale(copy, eng::Vec2{1.3f, 1.3f}, 0.5);
    eng::Tween::Move(copy, startPos + eng::Vec3{0, 60 * D::localToWroldRate().x, 0}, 0.5)->SetDelay(0.5);
    eng::Ref<Node> keep(copy);
    StartRoutine(RoundDelay(1.6, [keep] {
        if (Node* c = keep.Get()) eng::Destroy(c);
    }));
}

void BingoToolUiCtrl::ShowFlyXp(eng::Vec3 startPos, int cout) {
    ShowFlayAdd(startPos, addXpPrefab.Get(), "+" + std::to_string(cout) + "XP");
}

void BingoToolUiCtrl::ShowFlyCoin(eng::Vec3 startPos, int count) {
    ShowFlayAdd(startPos, addCoinPrefab.Get(), "+" + std::to_string(count));
}

void BingoToolUiCtrl::ShowFlyDiamon(eng::Vec3 startPos) {
    // The count must already include this diamond: the third one reads 3 and flies to slot index
    // 2. It is captured for the timer too, so a diamond collected during the flight doesn't change
    // which slot this one uncovers.
    const int d = D::playerGameDiamonCount();
    Node* list = m_BunsDiamonList.Get();
    Node* slot = list && d >= 1 ? list->GetChild(static_cast<std::size_t>(d - 1)) : nullptr;
    Node* parent = m_TempObjParent.Get();
    Node* tmpl = diamonPrefab.Get();
    Node* copy = tmpl && parent ? RaltoGird::CopyObject(*tmpl, parent) : nullptr;
    if (copy) {
        copy->SetActive(true);
        copy->SetWorldPosition(startPos);
        eng::Tween::Scale(copy, 0.8f, 1.0);
        if (auto* image = Part<eng::Image>(copy)) {
            image->color = D::ToolsOnGirdColor;
            eng::Tween::ColorTo(image, {1, 1, 1, 1}, 1.0);
        }
        if (slot) eng::Tween::Move(copy, slot->GetWorldPosition(), 1.0)->SetEase(eng::Ease::InOutQuad);
    }
    // Runs even when there is no copy to fly, so the slot, the timer and the cash-out don't depend
    // on the picture.
    eng::Ref<Node> keep(copy);
    StartRoutine(RoundDelay(1.0, [this, keep, d] {
        if (Node* c = keep.Get()) eng::Destroy(c);
        if (d >= 1 && d <= 5) SetBunsHue(d - 1, false);
        // The first diamond brings up the countdown, provided the rules report an open window.
        if (d == 1) {
            if (auto left = BingoRoundRules::BonusPoolTimeLeft(runtime().NowTicks())) {
                m_BunsTimeSpan = *left;
                m_IsShowBunsTime = true;
                RefreshBunsTime();
            }
        }
        if (d == 5) {
            RefreshBunsCoinText();
            // The full set stays on show for 2 s. The slots are emptied only if the rules confirm
            // the cash-out at that moment, so a set already started over elsewhere isn't cleared
            // again.
            StartRoutine(RoundDelay(2.0, [this] {
                if (BingoRoundRules::BonusPoolCashedOut()) ResetBunsDiamonData();
            }));
        }
    }));
}

void BingoToolUiCtrl::ShowBingoEffect(eng::Vec3 pos, int index) {
    // The index counts from 1, so 1 takes the first template; anything outside the list is
    // ignored.
    if (index < 1 || index > static_cast<int>(m_BingoEffectPrefabs.size())) return;
    Node* tmpl = m_BingoEffectPrefabs[static_cast<std::size_t>(index - 1)].Get();
    Node* parent = m_TempObjParent.Get();
    if (!tmpl || !parent) return;
    Node* copy = RaltoGird::CopyObject(*tmpl, parent);
    if (!copy) return;
    copy->SetActive(true);
    copy->SetWorldPosition(pos);
    copy->rect.scale = {0, 0};
    eng::Tween::Scale(copy, 1.0f, 0.8);
    eng::Ref<Node> keep(copy);
    StartRoutine(RoundDelay(2.0, [this, keep] {
        Node* c = keep.Get();
        if (!c) return;
        // Hidden at once by a zero scale, then destroyed half a second later.
        c->rect.scale = {0, 0};
        StartRoutine(RoundDelay(0.5, [keep] {
            if (Node* n = keep.Get()) eng::Destroy(n);
        }));
    }));
}

// ---------------------------------------------------------------- bonus pool

void BingoToolUiCtrl::ShowBunsAddCoinEffect(int count) {
    // With no window open the pool neither grows nor shows an effect.
    if (!BingoRoundRules::BonusPoolTimeLeft(runtime().NowTicks())) return;
    // The pool grows at once, but its text is refreshed only when the rising number is done, so
    // the total appears to take it in.
    BingoRoundRules::GrowBonusPool(count);
    Node* tmpl = m_BunsAddCoinText.Get();
    Node* copy = tmpl && tmpl->parent() ? RaltoGird::CopyObject(*tmpl, tmpl->parent()) : nullptr;
    if (copy) {
        // Drawn where its template stands in the pool, so what the pool draws after it (the timer) stays
        // on top while it rises.
        copy->SetSiblingIndex(tmpl->GetSiblingIndex() + 1);
        copy->SetActive(true);
        SetText(copy, "+" + std::to_string(count));
        const eng::Vec3 at = tmpl->GetWorldPosition();
        copy->SetWorldPosition(at);
        eng::Tween::Move(copy, at + eng::Vec3{0, 50 * D::localToWroldRate().y, 0}, 2.0);
        if (auto* t = PartInChildren<eng::Text>(copy)) {
            // One second to white and one to clear fill the 2 s rise; the routine below waits 2.1
            // s before removing the copy.
            eng::Tween::ColorTo(t, {1, 1, 1, 1}, 1.0);
            eng::Tween::ColorTo(t, {1, 1, 1, 0}, 1.0)->SetDelay(1.0);
        }
    }
    eng::Ref<Node> keep(copy);
    StartRoutine(RoundDelay(2.1, [this, keep] {
        RefreshBunsCoinText();
        if (Node* c = keep.Get()) eng::Destroy(c);
    }));
}

// Clears the display and the rules' state together. Doing only one would leave the slots and the
// stored count apart.
void BingoToolUiCtrl::ResetBunsDiamonData() {
    for (int i = 0; i < 5; ++i) SetBunsHue(i, true);
    m_IsShowBunsTime = false;
    if (auto* t = m_BunsTimeText.Get()) t->text = "00:00:00";
    BingoRoundRules::ResetBunsDiamonData();
}

// ---------------------------------------------------------------- back home

void BingoToolUiCtrl::OnClickBackHomeBtn() {
    // Clicks count only while a round is being played; in other states the button does nothing.
    if (D::gameState() != GameState::PlayIng) return;
    if (BingoGameUiCtrl* round = BingoGameUiCtrl::instance()) round->LeaveToBetScreen(node());
}
