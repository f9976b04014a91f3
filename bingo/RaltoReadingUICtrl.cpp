/*
 * Runs the overlays around a bingo round: two countdowns that end in a callback, the game-over
 * notice with its offers of extra time or a rocket, the bonus-pool pause, and the rocket's flight
 * over a line of cells. Awake finds the overlays, wires their buttons and hides them; after that,
 * clicks and RoundDelay steps move from one to the next. The game-over steps share m_BuyTimeCount,
 * isBuyRocketSucess and m_IsShowBuyTime, and reread them when a delay expires, because a click may
 * have changed them in the meantime. Extra time is paid in coins at once, while the rocket waits
 * for the purchase callback.
 */
#include "bingo/RaltoReadingUICtrl.h"

#include "bingo/BingoGameUiCtrl.h"
#include "bingo/BingoGirdNode.h"
#include "bingo/BingoRoundSound.h"
#include "bingo/BingoToolUiCtrl.h"
#include "bingo/PlayerDataMannager.h"
#include "bingo/RoundDelay.h"
#include "core/UIManager.h"
#include "monetization/VesperInAppPurchManager.h"
#include "widgets/UIAnimation.h"
#include "core/UIType.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "profile/PlayerGlobalData.h"

using eng::Node;
using D = PlayerDataMannager;

namespace {
// Null when there is no round on screen, so callers test the result before using it.
BingoGameUiCtrl* Round() { return BingoGameUiCtrl::instance(); }
eng::Button* ButtonAt(const eng::Component& c, const char* path) {
    Node* n = c.Find(path);
    return n ? n->GetComponent<eng::Button>() : nullptr;
}
}  // namespace

// The slot belongs to the current Runtime, so the panel found is that runtime's own; null before
// Awake and after OnDestroy.
RaltoReadingUICtrl* RaltoReadingUICtrl::instance() {
    return eng::Runtime::Current().Statics<Statics>().instance.Get();
}

// Holds the paths that Awake and the bonus-tip handlers look up. A path renamed there has to be
// renamed here too.
std::vector<std::string> RaltoReadingUICtrl::RequiredChildPaths() const {
    return {"All",
            "All/Read123",
            "All/ReadGo",
            "BuyTime",
            "BuyTime/content/CoinText",
            "BuyTime/content/Buy10Btn",
            "BuyTime/content/Buy20Btn",
            "BuyTime/content/CloseBtn",
            "GameOverTip",
            "BounsPoolTip",
            "BounsPoolTip/Content",
            "BounsPoolTip/Content/StartNow",
            "BuyHuoJian",
            "BuyHuoJian/content/Buy",
            "BuyHuoJian/content/NoBuy",
            "HuoJianEffect/HuoJianAnimation",
            "HuoJianEffect/HuoJian"};
}

void RaltoReadingUICtrl::Show(Node* n, bool on) {
    if (n) n->SetActive(on);
}

void RaltoReadingUICtrl::Awake() {
    runtime().Statics<Statics>().instance.Reset(this);
    m_TipLink = BingoRoundLinks::Install(static_cast<IBingoReadingTip*>(this));
    m_all.Reset(Find("All"));
    m_Reading123.Reset(Find("All/Read123"));
    m_ReadGo.Reset(Find("All/ReadGo"));
    m_BuyTime.Reset(Find("BuyTime"));
    if (Node* t = Find("BuyTime/content/CoinText")) m_BuyTimeCoinText.Reset(t->GetComponentInChildren<eng::Text>(true));
    m_GameOverTip.Reset(Find("GameOverTip"));
    m_BoundsPoolTip.Reset(Find("BounsPoolTip"));
    m_BuyHouJian.Reset(Find("BuyHuoJian"));
    m_HuoJianAnimation.Reset(Find("HuoJianEffect/HuoJianAnimation"));
    if (Node* b = Find("HuoJianEffect/HuoJian")) m_BuyHuoJianButton.Reset(b->GetComponent<eng::Button>());
    // A path without a node or without a Button is skipped, so a partial layout still wakes up.
    auto wire = [this](const char* path, void (RaltoReadingUICtrl::*method)()) {
        if (eng::Button* b = ButtonAt(*this, path)) b->onClick.Add(eng::Action<>::Of(this, method));
    };
    wire("BuyTime/content/Buy10Btn", &RaltoReadingUICtrl::OnClickBuy10Btn);
    wire("BuyTime/content/Buy20Btn", &RaltoReadingUICtrl::OnClickBuy20Btn);
    wire("BuyTime/content/CloseBtn", &RaltoReadingUICtrl::OnClickBuyClose);
    wire("BounsPoolTip/Content/StartNow", &RaltoReadingUICtrl::OnClickStartNow);
    wire("BuyHuoJian/content/Buy", &RaltoReadingUICtrl::OnBuyHuoJian);
    wire("BuyHuoJian/content/NoBuy", &RaltoReadingUICtrl::OnNoBuyHuoJian);
    wire("HuoJianEffect/HuoJian", &RaltoReadingUICtrl::OnClickShowBuyHuoJian);
    // Hiding comes after the lookups and the wiring, so whatever state the layout was saved in,
    // the panel starts with nothing showing.
    Show(m_BuyTime.Get(), false);
    Show(m_GameOverTip.Get(), false);
    Show(m_all.Get(), false);
    Show(m_Reading123.Get(), false);
    Show(m_ReadGo.Get(), false);
    Show(m_BoundsPoolTip.Get(), false);
    Show(m_BuyHouJian.Get(), false);
    Show(m_HuoJianAnimation.Get(), false);
    if (auto* b = m_BuyHuoJianButton.Get()) b->node()->SetActive(false);
    ChildAwake();
}

void RaltoReadingUICtrl::Start() { ChildStart(); }

void RaltoReadingUICtrl::OnDestroy() {
    m_TipLink.Reset();
    auto& slot = runtime().Statics<Statics>().instance;
    // If a newer panel has already put itself in the slot, it stays there; only this panel's own
    // entry or an empty one is reset.
    if (slot.Get() == this || !slot.Get()) slot.Reset(nullptr);
}

// ---------------------------------------------------------------- countdowns

void RaltoReadingUICtrl::ShowReading123(const eng::Action<>& callback) {
    RoundSound::Play("321go");
    Show(m_all.Get(), true);
    Node* frames = m_Reading123.Get();
    Show(frames, true);
    // One frame a second: 3, 2, 1, go.
    eng::Ref<UIAnimation> flip;
    if (frames) {
        // Only the first frame starts visible; the animation added below takes over from there.
        for (std::size_t c = 0; c < frames->childCount(); ++c) frames->GetChild(c)->SetActive(c == 0);
        UIAnimation* a = frames->AddComponent<UIAnimation>();
        a->m_TimeInterval = 1.0f;
        flip.Reset(a);
    }
    // Four frames at 1.0 s each give the 4.0 s wait, so a change to the interval or the number of
    // frames must change this too. The animation is removed at the end, as each call adds a new
    // one. Without the frames node the callback still comes after 4 s.
    StartRoutine(RoundDelay(4.0, [this, callback, flip] {
        if (UIAnimation* a = flip.Get()) eng::Destroy(a);
        Show(m_Reading123.Get(), false);
        Show(m_all.Get(), false);
        callback();
    }));
}

void RaltoReadingUICtrl::ShowReadGo(const eng::Action<>& callback) {
    RoundSound::Play("ready_go");
    Show(m_all.Get(), true);
    Show(m_ReadGo.Get(), true);
    if (Node* go = m_ReadGo.Get()) {
        // Starts at 0.3 of full size and springs to 1.0 in 0.4 s, which leaves about 0.6 s at rest
        // before the 1.0 s step hides it.
        go->rect.scale = {0.3f, 0.3f};
        eng::Tween::Scale(go, 1.0f, 0.4)->SetEase(eng::Ease::OutBack);
    }
    StartRoutine(RoundDelay(1.0, [this, callback] {
        Show(m_ReadGo.Get(), false);
        Show(m_all.Get(), false);
        callback();
    }));
}

// ---------------------------------------------------------------- game over

void RaltoReadingUICtrl::DoGameOver(bool isDirctToGameSumary) {
    if (isDirctToGameSumary) {
        // Both delays count from now: the notice appears at 3 s and the summary follows at 6 s, so
        // the notice stands for 3 s. No offer is made on this path.
        StartRoutine(RoundDelay(3.0, [this] { Show(m_GameOverTip.Get(), true); }));
        StartRoutine(RoundDelay(6.0, [] {
            if (BingoGameUiCtrl* round = Round()) round->ColoseGameUI(UIType::RaltoSumary);
        }));
        return;
    }
    ShowGameOver();
}

void RaltoReadingUICtrl::ShowGameOver() {
    Show(m_GameOverTip.Get(), true);
    // A player who has already bought time or a rocket gets no rocket button, and the notice is
    // left up until the round closes.
    if (m_BuyTimeCount > 0 || isBuyRocketSucess) {
        if (auto* b = m_BuyHuoJianButton.Get()) b->node()->SetActive(false);
    } else {
        StartRoutine(RoundDelay(3.0, [this] {
            Show(m_GameOverTip.Get(), false);
            ShowBuyHuoButton();
        }));
    }
    // Runs in both cases: after the same 3 s it either closes the round to the summary or opens
    // the time offer.
    DoOpenBuyTime(3);
}

void RaltoReadingUICtrl::DoOpenBuyTime(float delay) {
    StartRoutine(RoundDelay(delay, [this] {
        if (m_BuyTimeCount > 0) {
            // A bought rocket leads to the summary by itself.
            if (!isBuyRocketSucess)
                if (BingoGameUiCtrl* round = Round()) round->ColoseGameUI(UIType::RaltoSumary);
            return;
        }
        // Opening the rocket panel during the delay clears m_IsShowBuyTime, which keeps this offer
        // from appearing on top of it.
        if (!isBuyRocketSucess && m_IsShowBuyTime) ShowBuyTime();
    }));
}

// ---------------------------------------------------------------- buying time

void RaltoReadingUICtrl::ShowBuyTime() {
    Show(m_BuyTime.Get(), true);
    // Fills in the balance on opening, through the same method that takes a new coin count.
    OnBuyCoinSucess(PlayerGlobalData::PlayerCoinCount());
}

void RaltoReadingUICtrl::HideenBuyTime() { Show(m_BuyTime.Get(), false); }

void RaltoReadingUICtrl::OnClickBuy10Btn() { BuyTime(10, D::costBuyTime10); }
void RaltoReadingUICtrl::OnClickBuy20Btn() { BuyTime(20, D::costBuyTime20); }

void RaltoReadingUICtrl::BuyTime(int seconds, int cost) {
    // A balance equal to the cost is enough: with 50 coins and a cost of 50 the purchase goes
    // through and leaves 0.
    if (PlayerGlobalData::PlayerCoinCount() < cost) {
        // The shop opens on its coin page; the offer stays open.
        UIManager::instance()->OpenUI(&UIType::BuyCoinAndDiamon);
        return;
    }
    PlayerGlobalData::SetPlayerCoinCount(PlayerGlobalData::PlayerCoinCount() - cost);
    // From here on the next game over goes to the summary instead of offering time again.
    ++m_BuyTimeCount;
    BingoGameUiCtrl* round = Round();
    if (round) round->AddTime(seconds, true);
    HideenBuyTime();
    if (round) round->ShowAndHidenNextBallButton(false);
    RoundSound::Play("add_time");
    HideenBuyHuoJianButton();
}

void RaltoReadingUICtrl::OnClickBuyClose() {
    if (BingoGameUiCtrl* round = Round()) round->ColoseGameUI(UIType::RaltoSumary);
}

void RaltoReadingUICtrl::OnBuyCoinSucess(int count) {
    if (auto* t = m_BuyTimeCoinText.Get()) t->text = PlayerGlobalData::GetMonoyString(count, ',', 3);
}

// ---------------------------------------------------------------- bonus-pool tip

void RaltoReadingUICtrl::ShowBoundPoolTip(const eng::Action<>& callback) {
    // A round that is over or being left has no one to tell: the tip would pause whatever comes next.
    if (D::gameState() == GameState::GameOver) return;
    // When the tip is refused here or above, the callback is not called and the game state is left
    // as it was.
    if (BingoGameUiCtrl* round = Round(); round && round->closing()) return;
    RoundSound::Play("bonus_get");
    D::gameState() = GameState::Stop;
    Show(m_BoundsPoolTip.Get(), true);
    // The previous closing shrank the content to 0, so without this a second tip would be
    // invisible.
    if (Node* content = Find("BounsPoolTip/Content")) content->rect.scale = {1, 1};
    // One callback is kept at a time; showing the tip again before it closes replaces the earlier
    // one.
    m_BoundsPoolClose = callback;
    m_StartNowPressed = false;
}

void RaltoReadingUICtrl::OnClickStartNow() {
    // The button can still be pressed during the 0.3 s shrink. A second press would start a second
    // closing step, so it is ignored until the tip is shown again.
    if (m_StartNowPressed) return;
    m_StartNowPressed = true;
    RoundSound::Play("close_menu");
    if (Node* content = Find("BounsPoolTip/Content")) eng::Tween::Scale(content, 0.0f, 0.3);
    StartRoutine(RoundDelay(0.3, [this] {
        Show(m_BoundsPoolTip.Get(), false);
        // The member is emptied before the call, so a callback stored while this one runs is not
        // wiped afterwards.
        eng::Action<> close = m_BoundsPoolClose;
        m_BoundsPoolClose = nullptr;
        close();
        // Only a paused round resumes: a round that ended meanwhile stays over.
        if (D::gameState() == GameState::Stop) D::gameState() = GameState::PlayIng;
    }));
}

// ---------------------------------------------------------------- rocket

void RaltoReadingUICtrl::ShowBuyHuoButton() {
    // The button arrives after a delay, and a rocket may have been bought by then.
    if (isBuyRocketSucess) return;
    if (auto* b = m_BuyHuoJianButton.Get()) b->node()->SetActive(true);
    // The next-ball button and the auto pool are switched off while the rocket is on offer;
    // HideenBuyHuoJianButton switches both back on.
    if (BingoGameUiCtrl* round = Round()) round->ShowAndHidenNextBallButton(false);
    if (BingoToolUiCtrl* hud = BingoToolUiCtrl::instance()) hud->SetAutoPool(false);
}

void RaltoReadingUICtrl::HideenBuyHuoJianButton() {
    if (auto* b = m_BuyHuoJianButton.Get()) b->node()->SetActive(false);
    if (BingoGameUiCtrl* round = Round()) round->ShowAndHidenNextBallButton(true);
    if (BingoToolUiCtrl* hud = BingoToolUiCtrl::instance()) hud->SetAutoPool(true);
}

void RaltoReadingUICtrl::OnClickShowBuyHuoJian() {
    Show(m_BuyHouJian.Get(), true);
    // Stops a time offer that DoOpenBuyTime still has pending. Declining the rocket therefore
    // opens that offer directly.
    m_IsShowBuyTime = false;
    BingoGameUiCtrl::inBuyTocketOrBall() = true;
}

void RaltoReadingUICtrl::OnBuyHuoJian() {
    // Success only: a failed or cancelled purchase leaves the panel open and the clock held.
    eng::Ref<RaltoReadingUICtrl> self(this);
    VesperInAppPurchManager::instance()->Purch(VesperInAppPurchManager::myGoods[kHuoJianProductIndex],
                                               VesperInAppPurchManager::PurchCallback([self](bool isOk, std::string) {
                                                   // The answer may come after this panel is gone, so
                                                   // it is reached through the Ref and the result is
                                                   // dropped if that gives null.
                                                   if (RaltoReadingUICtrl* r = self.Get(); r && isOk) r->BuyHuoJianSucess();
                                               }));
}

void RaltoReadingUICtrl::BuyHuoJianSucess() {
    HideenBuyTime();
    // Set before the round is told, so delayed game-over steps that fire from now on bring up
    // neither the rocket button nor the time offer, nor close the round.
    isBuyRocketSucess = true;
    // No click here: the Buy press has clicked already, and a purchase is no second press.
    ++m_BuyHuoJianCount;
    Show(m_BuyHouJian.Get(), false);
    // The clock stays held from here until the round has counted the rocket's line: a rocket bought in
    // the last seconds must not meet a round that has ended (and paid) without it.
    BingoGameUiCtrl::inBuyTocketOrBall() = true;
    // Hides just the button. HideenBuyHuoJianButton would also turn the next-ball button and the
    // auto pool back on.
    if (auto* b = m_BuyHuoJianButton.Get()) b->node()->SetActive(false);
    if (BingoGameUiCtrl* round = Round()) round->UseHuoJian();
}

void RaltoReadingUICtrl::OnNoBuyHuoJian() {
    RoundSound::Play("close_menu");
    Show(m_BuyHouJian.Get(), false);
    // Lets go of the hold taken when the rocket panel was opened.
    BingoGameUiCtrl::inBuyTocketOrBall() = false;
    ShowBuyTime();
}

void RaltoReadingUICtrl::ShowHuoJianAnimation(eng::Vec3 startPos, eng::Vec3 endPos, float time,
                                              const RaltoGird::CellLine& nodes) {
    Node* tmpl = m_HuoJianAnimation.Get();
    eng::Ref<RaltoGird> owner;
    std::vector<eng::Vec3> cellPos;
    for (BingoGirdNode* c : nodes) {
        // A null cell still gets an entry, so that cellPos[i] and nodes[i] speak of the same cell
        // during the flight.
        cellPos.push_back(c ? c->pos : eng::Vec3{});
        if (c && !owner) owner.Reset(c->owner);
    }
    // Without a template there is no rocket to watch, but the flight still runs and marks the
    // cells.
    Node* rocket = tmpl ? RaltoGird::CopyObject(*tmpl, node()) : nullptr;
    if (rocket) {
        rocket->SetActive(true);
        rocket->SetWorldPosition(startPos);
        eng::Tween::Move(rocket, endPos, time);
    }
    StartRoutine(HuoJianFlight(eng::Ref<Node>(rocket), endPos, std::move(cellPos), nodes, owner));
}

// Everything is taken by value because the routine outlives the call that started it. The cells
// are raw pointers into the grid, valid only as long as the grid lives and has not been dealt
// again.
eng::Routine RaltoReadingUICtrl::HuoJianFlight(eng::Ref<Node> rocket, eng::Vec3 endPos, std::vector<eng::Vec3> cellPos,
                                               RaltoGird::CellLine nodes, eng::Ref<RaltoGird> owner) {
    const std::uint32_t deal = owner ? owner->cellGeneration() : 0;
    while (true) {
        co_await eng::NextFrame{};
        RaltoGird* grid = owner.Get();
        // Checked each frame before a cell is touched: a new deal may have destroyed the cells or
        // given them new numbers.
        if (!grid || grid->cellGeneration() != deal) break;
        Node* r = rocket.Get();
        // A missing rocket counts as having arrived, so the remaining cells up to endPos.y are
        // marked in this frame and the loop ends.
        const float height = r ? r->GetWorldPosition().y : endPos.y;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            BingoGirdNode* cell = nodes[i];
            // With cells at heights 1 to 5 and the rocket at 2.5, the cells at 1 and 2 are marked
            // now and the others wait. The BingoEffect type doubles as the mark that a cell has
            // been handled.
            if (!cell || cell->itemType == ItemType::BingoEffect || cellPos[i].y > height) continue;
            cell->SetNodeSelectd(true, true, false);
            cell->SetNodeItemType(ItemType::BingoEffect, true);
        }
        // Tested after the cells, so those level with the end point are marked before the flight
        // stops.
        if (height >= endPos.y) break;
    }
    if (Node* r = rocket.Get()) eng::Destroy(r);
}
