/*
 * Plays out the end-of-round summary: counts up what the round won, flies those winnings into the
 * player's balances, then offers the ways out. Awake looks up the widgets and hides the buttons,
 * and Start fills the labels, builds the map picture and launches one long coroutine. That
 * coroutine handles diamonds and coins itself, then runs experience, map pieces and chests as
 * separate coroutines, strictly one after another because they share the stepRunning_ and waiting_
 * flags. Amounts go through the top or bottom bar when one exists and straight to the player data
 * otherwise. Only when all steps have ended do the buttons and the back handler become active.
 */
#include "bingo/RaltoSumaryCtrl.h"

#include <algorithm>
#include <cmath>

#include "bingo/BingoRoundRules.h"
#include "bingo/PlayerDataMannager.h"
#include "core/GameModeSwitch.h"
#include "core/GamePlayPosManager.h"
#include "core/SchudleManger.h"
#include "core/SoundManager.h"
#include "core/TextNumberLerp.h"
#include "core/UIManager.h"
#include "core/UIType.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "monetization/AdsSuperManager.h"
#include "profile/BottomController.h"
#include "profile/PlayerGlobalData.h"
#include "profile/PlayerLeveUpUICtrl.h"
#include "profile/ShowRewardCoinUICtrl.h"
#include "profile/TopBarCtrl.h"

using eng::Node;
using D = PlayerDataMannager;
using G = PlayerGlobalData;

namespace {
constexpr eng::Color kGrey{0.45f, 0.45f, 0.5f, 1};
constexpr eng::Color kWhite{1, 1, 1, 1};

// Total time for a stream of icons: one launch delay per icon plus the flight of the last. With 10
// icons that is ten delays plus one m_FlyTime, so a wait of this length outlasts the whole stream.
float FlightTime(int icons) { return RaltoSumaryCtrl::m_FlyTime + RaltoSumaryCtrl::m_FlyDelayTime * icons; }

// Clears the flag when the step's routine ends, whichever way it ends.
struct StepDone {
    bool& flag;
    ~StepDone() { flag = false; }
};
}  // namespace

RaltoSumaryCtrl* RaltoSumaryCtrl::instance() { return eng::Runtime::Current().Statics<Statics>().instance.Get(); }
// The stored counter starts at 1, not 0, when nothing has been saved; the odd-even choice in
// OnClickContiuneBtn depends on that start.
int RaltoSumaryCtrl::ContiuneBtnTimes() { return eng::Runtime::Current().prefs().GetInt(kContinueKey, 1); }
void RaltoSumaryCtrl::SetContiuneBtnTimes(int v) { eng::Runtime::Current().prefs().SetInt(kContinueKey, v); }

// The floor keeps fractions out of a running count-up: an interpolated 12.7 is formatted as 12.
std::string RaltoSumaryCtrl::Format(double number) { return G::GetBigNumberString(std::floor(number), "f2"); }

std::vector<std::string> RaltoSumaryCtrl::RequiredChildPaths() const {
    return {"Content/BingoCount/Count",      "Content/ToolsList",         "Content/MapSprite",
            "Content/NowMapConnt",           "Content/AllMapCount",       "Content/MapReward",
            "Content/MapSpriteBack/Image",   "Content/ContinueButton",    "Content/LobbyButton"};
}

void RaltoSumaryCtrl::Awake() {
    eng::Runtime::Current().Statics<Statics>().instance.Reset(this);
    // A missing node or component leaves an empty Ref instead of failing here, which is why later
    // code tests these members before using them.
    auto text = [&](Node* n) { return eng::Ref<eng::Text>(n ? n->GetComponent<eng::Text>() : nullptr); };
    m_BingoCount = text(Find("Content/BingoCount/Count"));
    m_ToolsList.Reset(Find("Content/ToolsList"));
    Node* list = m_ToolsList.Get();
    // The tool slots are taken by position, not by name: 0 coins, 1 diamonds, 2 experience, 3
    // chests, 4 map pieces. Reordering the children of Content/ToolsList in the layout would
    // silently swap the labels and the flight start points.
    auto slot = [&](std::size_t i) { return list ? list->GetChild(i) : nullptr; };
    auto in = [](Node* n, const char* path) { return n ? n->Find(path) : nullptr; };
    m_CoinText = text(in(slot(0), "Count"));
    m_ZhuanShiText = text(in(slot(1), "Count"));
    m_XpText = text(in(slot(2), "Count"));
    m_BoxText = text(in(slot(3), "CountImage/Count"));
    m_MapSpriteCount = text(in(slot(4), "Count"));
    m_CoinSprite.Reset(in(slot(0), "tool"));
    m_ZhuanShiSprite.Reset(in(slot(1), "tool"));
    m_XpSprite.Reset(in(slot(2), "tool"));
    m_BoxSprite.Reset(in(slot(3), "tool"));
    m_MapStartPos.Reset(in(slot(4), "tool"));
    m_BoxOpenobj.Reset(in(slot(3), "BoxOpen"));
    m_BoxOpenAddCountText.Reset(in(m_BoxOpenobj.Get(), "AddCount"));
    _mapParent.Reset(Find("Content/MapSprite"));
    _mapNowCount = text(Find("Content/NowMapConnt"));
    _mapAllCount = text(Find("Content/AllMapCount"));
    _mapComplishReward = text(Find("Content/MapReward"));
    if (Node* n = Find("Content/MapSpriteBack/Image")) _mapSpriteBackImage.Reset(n->GetComponent<eng::Image>());
    m_ContinueBtn.Reset(Find("Content/ContinueButton"));
    m_LobbyBtn.Reset(Find("Content/LobbyButton"));
    // Hooks up the click handler and hides the button in one go; it stays hidden until
    // ShowContiuneButton, so the player cannot leave by it while rewards are still being booked.
    auto wire = [&](Node* n, void (RaltoSumaryCtrl::*m)()) {
        if (!n) return;
        if (auto* b = n->GetComponent<eng::Button>()) b->onClick.Add(eng::Action<>::Of(this, m));
        n->SetActive(false);
    };
    wire(m_ContinueBtn.Get(), &RaltoSumaryCtrl::OnClickContiuneBtn);
    wire(m_LobbyBtn.Get(), &RaltoSumaryCtrl::OnClickLobbyBtn);
    if (Node* n = m_BoxOpenobj.Get()) n->SetActive(false);

    // Read in Awake, ahead of the InitGameData call that opens Start.
    shown_.jackpot = BingoRoundRules::CheckGetDajiang();
    if (auto* bg = _mapSpriteBackImage.Get())
        bg->SetSprite(std::string(D::bgOfPluzz) + std::to_string(G::gameNowrRoomId()));
}

void RaltoSumaryCtrl::Start() {
    BingoRoundRules::InitGameData();
    if (auto* bar = node()->GetComponentInChildren<TopBarCtrl>(true)) {
        bar->SettopBarType(TopBarType::Ralto);
        bar->SetButtonsInteractable(false);
    }
    // Taken before the animation coroutine starts, since FlyXp may raise the current level.
    StartLevel = G::PlayerCurrentLevel();
    InitUI();
    // CreateMap needs the size to pick its template and InitMap clamps against mapSize_ and walks
    // the pieces CreateMap collected, so these three calls must keep this order.
    mapSize_ = BingoRoundRules::MapSize();
    CreateMap(mapSize_);
    InitMap();
    StartRoutine(StartFlyAnimation());
}

void RaltoSumaryCtrl::OnDestroy() {
    // Uses existing() and tests the result, so teardown copes with the manager being absent.
    if (auto* pos = GamePlayPosManager::existing())
        pos->onAnglePress.Remove(eng::Action<>::Of(this, &RaltoSumaryCtrl::BackDating));
    auto& slot = eng::Runtime::Current().Statics<Statics>().instance;
    // Clears the slot only if it still refers to this object or is already empty. If a newer
    // summary has registered itself before this one is destroyed, its registration survives.
    if (slot.Get() == this || !slot) slot.Reset(nullptr);
}

void RaltoSumaryCtrl::InitUI() {
    // Runs before the totals are read, so anything it adds to the round's winnings is part of the
    // snapshot in shown_ that the animation later counts and pays out.
    BingoRoundRules::BingoPay();
    shown_.bingos = D::getAllBingoCount();
    shown_.coins = G::getCoinForNowBureau();
    shown_.diamonds = G::getZhuanShiForNowBureau();
    shown_.xp = G::getXpForNowBureau();
    for (auto* t : {m_CoinText.Get(), m_ZhuanShiText.Get(), m_XpText.Get(), m_BoxText.Get(), m_MapSpriteCount.Get()})
        if (t) t->text = "0";
    if (auto* t = m_BingoCount.Get()) t->text = "0";
    if (auto* t = _mapComplishReward.Get()) t->text = "+" + std::to_string(D::xiaochuComplishSpriteReward());
}

// Loads the map layout whose name ends in the piece count and keeps a Ref to each child. The child
// order in the template is the piece index used by InitMap and FlyMapSprite.
void RaltoSumaryCtrl::CreateMap(int mapAllCount) {
    Node* holder = _mapParent.Get();
    if (!holder) return;
    auto tmpl = runtime().resources().LoadTemplate(std::string(_mapPath) + std::to_string(mapAllCount));
    // Without a template mapPieces_ stays empty. GetMapSprite then returns null for each index,
    // and FlyMapSprite still places the pieces and updates the numbers, just without any flight.
    if (!tmpl) {
        eng::Log("summary: no map template for " + std::to_string(mapAllCount) + " pieces");
        return;
    }
    Node* map = eng::Instantiate(*tmpl, holder);
    if (!map) return;
    for (auto& piece : map->children()) mapPieces_.emplace_back(piece.get());
}

Node* RaltoSumaryCtrl::GetMapSprite(int index) const {
    if (index < 0 || index >= static_cast<int>(mapPieces_.size())) return nullptr;
    return mapPieces_[static_cast<std::size_t>(index)].Get();
}

void RaltoSumaryCtrl::InitMap() {
    // Clamped so that a stored count outside the map's range can neither show a number above the
    // total nor a negative one.
    int have = std::clamp(D::playerNowGetMapAllCount(), 0, mapSize_);
    if (auto* t = _mapAllCount.Get()) t->text = "/" + std::to_string(mapSize_);
    if (auto* t = _mapNowCount.Get()) t->text = std::to_string(have);
    // Pieces fill in index order: with 3 owned, indices 0 to 2 are visible and index 3 is the next
    // to be flown in.
    for (int i = 0; i < static_cast<int>(mapPieces_.size()); ++i)
        if (Node* p = GetMapSprite(i)) p->SetActive(i < have);
}

void RaltoSumaryCtrl::SetBoxStates(bool open) {
    Node* icon = m_BoxSprite.Get();
    if (!icon) return;
    // The chest is drawn from several parts: tint it as a whole, over the parts' own colours.
    auto* group = icon->GetComponent<eng::CanvasGroup>();
    // Added on first use and found again on later calls, so repeated tinting does not pile up
    // components.
    if (!group) group = icon->AddComponent<eng::CanvasGroup>();
    group->tint = open ? kWhite : kGrey;
}

// Launches count copies of tmpl, spaced by delay, each shrinking to half size on its way from
// start to end. onLanded runs once per copy, not once per stream, so callers that need the last
// landing must count. A null template or a count of zero or less does nothing, and onLanded is
// then never called.
void RaltoSumaryCtrl::ShowCotiuneFlayObj(Node* tmpl, eng::Vec3 start, eng::Vec3 end, float time, float delay,
                                         int count, eng::Action<> onLanded) {
    if (!tmpl || count <= 0) return;
    eng::Ref<Node> from(tmpl), home(node());
    // The scheduled work outlives this call, so it holds Refs instead of raw pointers and checks
    // them at each launch; if the template or the summary has gone by then, that launch is
    // skipped.
    SchudleManger::instance()->Schudle(
        [from, home, start, end, time, onLanded] {
            Node* t = from.Get();
            Node* h = home.Get();
            if (!t || !h) return;
            Node* copy = eng::Clone(*t, h);
            // The template may itself be inactive, as an unearned map piece is, so the copy has to
            // be switched on explicitly.
            copy->SetActive(true);
            copy->SetWorldPosition(start);
            eng::Tween::Move(copy, end, time);
            eng::Tween::Scale(copy, 0.5f, time);
            eng::Ref<Node> kill(copy);
            SchudleManger::instance()->Schudle(
                [kill, onLanded] {
                    eng::Destroy(kill.Get());
                    onLanded();
                },
                time);
        },
        delay, true, count);
}

eng::Routine RaltoSumaryCtrl::StartFlyAnimation() {
    // The chest stays grey through the earlier steps; FlyCheckBox lights it when its turn comes.
    SetBoxStates(false);
    int boxes = std::max(0, D::getBoxForNowBureau());
    int pieces = std::max(0, D::palyerNowBureauGetXiaochuMapCount());

    // Count-up of what the round won.
    if (shown_.coins != 0 || shown_.diamonds != 0 || shown_.xp != 0 || boxes != 0 || pieces != 0) {
        eng::Log("PlayerDataMannager.getBoxForNowBureau+: " + std::to_string(boxes));
        auto count = [](eng::Text* t, int amount) {
            if (t) TextNumberLerp::TextLerp(t->node(), 0, static_cast<float>(amount), m_StartAddLerpTime,
                                            [](float v) { return Format(v); });
        };
        count(m_CoinText.Get(), shown_.coins);
        count(m_ZhuanShiText.Get(), shown_.diamonds);
        count(m_XpText.Get(), shown_.xp);
        count(m_BoxText.Get(), boxes);
        count(m_MapSpriteCount.Get(), pieces);
        if (auto* t = m_BingoCount.Get()) t->text = std::to_string(shown_.bingos);
        co_await eng::Wait(2.0);
    }

    TopBarCtrl* bar = TopBarCtrl::instance();
    // Diamonds into the top bar.
    if (int d = shown_.diamonds; d > 0) {
        int n = std::min(m_FlyMaxCount, d);
        // The bar's count-up, the label's count-down and the wait below all use this same time, so
        // they finish together. The icon number is capped at m_FlyMaxCount, but the amount booked
        // is always the full d.
        float t = FlightTime(n);
        if (bar)
            bar->LerpAddZhuanShi(static_cast<float>(d), t);
        else
            G::AddPlayerDiamonCount(d);
        if (auto* txt = m_ZhuanShiText.Get())
            TextNumberLerp::TextLerp(txt->node(), static_cast<float>(d), 0, t, [](float v) { return Format(v); });
        if (bar) ShowCotiuneFlayObj(m_ZhuanShiSprite.Get(), m_ZhuanShiSprite->GetWorldPosition(),
                                    bar->zhanshiIcon()->GetWorldPosition(), m_FlyTime, m_FlyDelayTime, n, nullptr);
        co_await eng::Wait(t);
    }
    // Coins into the top bar.
    bar = TopBarCtrl::instance();
    // The bar was fetched again just above because the wait for the diamonds may have let it
    // disappear.
    if (int c = shown_.coins; c > 0) {
        int n = std::min(m_FlyMaxCount, c);
        float t = FlightTime(n);
        if (bar)
            bar->LerpAddCoin(c, t);
        else
            G::AddPlayerCoinCount(c);
        if (auto* txt = m_CoinText.Get())
            TextNumberLerp::TextLerp(txt->node(), static_cast<float>(c), 0, t, [](float v) { return Format(v); });
        if (bar) ShowCotiuneFlayObj(m_CoinSprite.Get(), m_CoinSprite->GetWorldPosition(),
                                    bar->coinIcon()->GetWorldPosition(), m_FlyTime, m_FlyDelayTime, n, nullptr);
        co_await eng::Wait(t);
    }
    for (auto step : {&RaltoSumaryCtrl::FlyXp, &RaltoSumaryCtrl::FlyMapSprite, &RaltoSumaryCtrl::FlyCheckBox}) {
        // Must be raised before the routine starts: a step with nothing to do can finish and clear
        // the flag at once, and setting it afterwards would leave the loop below waiting forever.
        stepRunning_ = true;
        StartRoutine((this->*step)());
        while (stepRunning_) co_await eng::NextFrame();
    }
    ShowContiuneButton();
}

// Each pass handles at most one level. With 50 won and 30 needed, 30 fly, the level rises, 20 go
// back into the round's total and the next pass weighs them against the new requirement. Winning
// exactly the needed amount also gains the level, and the next pass finds 0 and ends.
eng::Routine RaltoSumaryCtrl::FlyXp() {
    StepDone done{stepRunning_};
    for (;;) {
        int x = G::getXpForNowBureau();
        if (x <= 0) co_return;
        int need = G::levelUpNeedSpinTimes() - G::PlayerXpNumber();
        // The part that counts towards this level. It can be 0 when the player already has enough,
        // so the icon count below is raised to at least 1; that also keeps fly / n in the landing
        // callback from dividing by zero.
        int fly = x < need ? x : std::max(need, 0);
        // The experience flies into the bottom bar, which books it; with no bar it is booked all the same.
        int n = std::min(m_FlyMaxCount, std::max(fly, 1));
        float t = FlightTime(n);
        BottomController* bottom = BottomController::instance();
        if (bottom)
            bottom->LerpAddXp(x, t);
        else
            G::AddPlayerXpNumber(x);
        eng::Vec3 target = bottom ? bottom->GetXpPos() : eng::Vec3{};
        eng::Ref<eng::Text> text = m_XpText;
        // Shared on the heap because the landing callbacks run later, from the scheduler, and must
        // all advance the same counter.
        auto landed = std::make_shared<int>(0);
        ShowCotiuneFlayObj(m_XpSprite.Get(), m_XpSprite ? m_XpSprite->GetWorldPosition() : eng::Vec3{}, target,
                           m_FlyTime, m_FlyDelayTime, n, [text, landed, x, fly, n] {
                               int k = ++*landed;
                               // Integer division loses the remainder, so the last landing sets
                               // the exact value. With x and fly both 25 and 10 icons, each
                               // landing takes off 2, the ninth shows 7 and the tenth shows 0.
                               int left = k >= n ? x - fly : x - k * (fly / n);
                               if (eng::Text* t = text.Get()) t->text = Format(left);
                           });
        co_await eng::Wait(t);
        if (x < need) {
            // Zeroed so that experience already booked is not found again by a later read of the
            // round's total.
            G::getXpForNowBureau() = 0;
            co_return;
        }
        // A level gained: the rest of the round's experience waits for the popup to close.
        G::getXpForNowBureau() = x - need;
        int level = G::PlayerCurrentLevel() + 1;
        G::SetPlayerCurrentLevel(level);
        G::SetPlayerXpNumber(0);
        eng::Vec3 reward = G::GetLevelUpReward(level);
        if (static_cast<int>(reward.x) != 1) shown_.levelUpCoins += static_cast<int>(reward.y);
        ++shown_.levelsGained;
        // Raised before the popup is requested, so a callback that comes at once is not
        // overwritten. The callback holds a Ref because the summary may be gone by the time the
        // popup closes.
        waiting_ = true;
        eng::Ref<RaltoSumaryCtrl> self(this);
        PlayerLeveUpUICtrl::ShowPlayerLevelUpUI(reward, level, [self] {
            if (RaltoSumaryCtrl* s = self.Get()) {
                s->waiting_ = false;
                if (TopBarCtrl* b = TopBarCtrl::instance()) b->InitTopBarData();
            }
        });
        if (!UIManager::instance()->IsOpen(&UIType::RaltoPayerUpLevel)) {
            // No popup to wait for: its reward is still the player's.
            waiting_ = false;
            G::AddPlayerCoinCount(static_cast<std::int64_t>(reward.y));
        }
        while (waiting_) co_await eng::NextFrame();
    }
}

eng::Routine RaltoSumaryCtrl::FlyMapSprite() {
    StepDone done{stepRunning_};
    int g = std::max(0, D::palyerNowBureauGetXiaochuMapCount());
    if (g <= 0) co_return;
    // Read before PlaceMapPieces is called, so it is still the count InitMap displayed and the
    // index of the first piece to fly in.
    int have = std::clamp(D::playerNowGetMapAllCount(), 0, mapSize_);
    BingoRoundRules::MapResult placed = BingoRoundRules::PlaceMapPieces(g);
    int k = placed.placed;
    // With 3 pieces owned and 2 placed, indices 3 and 4 fly in, the slot label goes 1 then 0, and
    // the map count goes 4 then 5.
    for (int i = 0; i < k; ++i) {
        if (auto* t = m_MapSpriteCount.Get()) t->text = std::to_string(g - i - 1);
        Node* piece = GetMapSprite(have + i);
        if (piece && m_MapStartPos) {
            eng::Ref<Node> target(piece);
            eng::Ref<eng::Text> now = _mapNowCount;
            int shownCount = have + i + 1;
            // The hidden piece serves as its own flying template and its own position as the
            // target; the real one is shown only when the copy lands. The tiny launch delay is
            // enough because this loop does the spacing between pieces.
            ShowCotiuneFlayObj(piece, m_MapStartPos->GetWorldPosition(), piece->GetWorldPosition(), m_FlyTime, 0.0001f, 1,
                               [target, now, shownCount] {
                                   if (Node* p = target.Get()) p->SetActive(true);
                                   if (eng::Text* t = now.Get()) t->text = std::to_string(shownCount);
                               });
        } else if (auto* t = _mapNowCount.Get()) {
            t->text = std::to_string(have + i + 1);
        }
        co_await eng::Wait(m_FlyDelayTime);
    }
    // The loop only waits between launches, so this gives the last piece time to land before any
    // completion reward appears.
    co_await eng::Wait(m_FlyTime);
    if (!placed.completed) co_return;
    shown_.mapReward = placed.rewardDiamonds;
    // Same handshake as the level-up popup: the flag goes up first, the callback lowers it, and if
    // no popup opened the diamonds are booked directly so that the loop below does not hang.
    waiting_ = true;
    eng::Ref<RaltoSumaryCtrl> self(this);
    ShowRewardCoinUICtrl::ShowRewardDiamon(placed.rewardDiamonds, [self] {
        if (RaltoSumaryCtrl* s = self.Get()) s->waiting_ = false;
    });
    if (!UIManager::instance()->IsOpen(&UIType::ShowRewardCoinUI)) {
        waiting_ = false;
        G::AddPlayerDiamonCount(placed.rewardDiamonds);
    }
    while (waiting_) co_await eng::NextFrame();
}

eng::Routine RaltoSumaryCtrl::FlyCheckBox() {
    StepDone done{stepRunning_};
    int b = std::max(0, D::getBoxForNowBureau());
    SetBoxStates(b > 0);
    if (b == 0) co_return;
    std::vector<int> coins;
    // All amounts are drawn before the first wait, so the draws for one summary follow each other
    // directly in the random sequence.
    for (int i = 0; i < b; ++i) coins.push_back(BingoRoundRules::BoxCoins(runtime().random));
    for (int i = 0; i < b; ++i) {
        // Matches the length of PlayOpenBoxAmimtaion, whose waits add up to 1.5 + 1 + 1.5 = 4
        // seconds. Consecutive chests use the same nodes, so a shorter pause would make two
        // animations fight over them. Three chests start at 0, 4 and 8 seconds and the label shows
        // 2, 1, 0.
        if (i > 0) co_await eng::Wait(4.0);
        if (auto* t = m_BoxText.Get()) t->text = std::to_string(b - 1 - i);
        StartRoutine(PlayOpenBoxAmimtaion(coins[static_cast<std::size_t>(i)]));
    }
    // Lets the last chest finish before it is greyed and the step reports its end.
    co_await eng::Wait(4.0);
    SetBoxStates(false);
}

eng::Routine RaltoSumaryCtrl::PlayOpenBoxAmimtaion(int coins) {
    Node* icon = m_BoxSprite.Get();
    if (icon) {
        icon->SetActive(true);
        icon->rect.scale = {1, 1};
        if (auto* anim = icon->GetComponent<eng::Animator>()) anim->Play("Swing");
    }
    co_await eng::Wait(1.5);
    SoundManager::instance()->PlayBingoSound(SoundType::open_chest);
    if (icon) {
        if (auto* anim = icon->GetComponent<eng::Animator>()) anim->Play("Idle");
        icon->SetActive(false);
    }
    Node* open = m_BoxOpenobj.Get();
    if (open) open->SetActive(true);
    shown_.boxCoins += coins;
    int n = std::min(m_FlyMaxCount, coins);
    TopBarCtrl* bar = TopBarCtrl::instance();
    // The coins are credited here, as the chest opens, and by one path only: through the bar when
    // there is one, directly otherwise.
    if (bar) {
        bar->LerpAddCoin(coins, FlightTime(n));
        if (open) ShowCotiuneFlayObj(m_CoinSprite.Get(), open->GetWorldPosition(), bar->coinIcon()->GetWorldPosition(),
                                     m_FlyTime, m_FlyDelayTime, n, nullptr);
    } else {
        G::AddPlayerCoinCount(coins);
    }
    Node* add = m_BoxOpenAddCountText.Get();
    // Remembered before the label drifts up by 60, since the next chest reads its start position
    // from the same node; without the reset below each chest's label would begin 60 higher than
    // the last.
    eng::Vec3 addHome = add ? add->GetLocalPosition() : eng::Vec3{};
    if (add) {
        if (auto* t = add->GetComponent<eng::Text>()) {
            t->text = "+" + std::to_string(coins);
            t->color = kWhite;
        }
        eng::Tween::LocalMove(add, {addHome.x, addHome.y + 60, 0}, 2.0);
    }
    // The fade starts halfway through the 2-second rise and lasts 1 second, so both end together,
    // half a second before the label is reset.
    co_await eng::Wait(1.0);
    if (add)
        if (auto* t = add->GetComponent<eng::Text>()) eng::Tween::ColorTo(t, {1, 1, 1, 0}, 1.0);
    co_await eng::Wait(1.5);
    if (add) {
        if (auto* t = add->GetComponent<eng::Text>()) t->color = kWhite;
        add->SetLocalPosition(addHome);
    }
    if (icon) {
        icon->rect.scale = {1, 1};
        icon->SetActive(true);
    }
    if (open) open->SetActive(false);
}

void RaltoSumaryCtrl::ShowContiuneButton() {
    if (Node* n = m_ContinueBtn.Get()) n->SetActive(true);
    if (Node* n = m_LobbyBtn.Get()) n->SetActive(true);
    // Set only after every step has ended, together with the buttons.
    shown_.finished = true;
    // Registered this late so that the back key cannot cut the payout short; OnDestroy removes it
    // again.
    GamePlayPosManager::instance()->onAnglePress.Add(eng::Action<>::Of(this, &RaltoSumaryCtrl::BackDating));
}

void RaltoSumaryCtrl::OnClickContiuneBtn() {
    // The flag is shared by all three exits, so whichever is used first wins and a double tap or a
    // back press during an advert does nothing.
    if (leaving_) return;
    leaving_ = true;
    // The value before the increment decides: the first continue reads 1 and opens the next screen
    // directly, the second reads 2 and goes through the advert.
    int n = ContiuneBtnTimes();
    SetContiuneBtnTimes(n + 1);
    UIManager::instance()->Close(&UIType::RaltoSumary, true);
    // Every second continue shows an interstitial first.
    if (n % 2 == 1)
        UIManager::instance()->OpenUI(&UIType::RaltoYaZhu);
    else
        AdsSuperManager::instance()->ShowInterAd([] { UIManager::instance()->OpenUI(&UIType::RaltoYaZhu); }, nullptr);
}

void RaltoSumaryCtrl::OnClickLobbyBtn() {
    if (leaving_) return;
    // The summary stays open until the advert's callback closes it. That callback captures
    // nothing, so it does not depend on this object still existing.
    leaving_ = true;
    // The lobby lies beneath: closing the summary uncovers it.
    AdsSuperManager::instance()->ShowInterAd([] { UIManager::instance()->Close(&UIType::RaltoSumary, true); }, nullptr);
}

void RaltoSumaryCtrl::BackDating() {
    // Ignored while another screen, such as a reward popup, is in front of the summary.
    if (leaving_ || !UIManager::instance()->IsFrontUI(&UIType::RaltoSumary)) return;
    leaving_ = true;
    // With no mode switch available the back key still closes the summary.
    if (auto* modes = IGameModeSwitch::Get()) modes->OpenDating(nullptr);
    UIManager::instance()->Close(&UIType::RaltoSumary, true);
}
