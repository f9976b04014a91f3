/*
 * Drives the overlay on top of a video round. Awake finds the nodes and hooks the buttons; start
 * builds the number board, then subscribes to the round's events, so a number the round announces
 * lights its cell. The extra-ball purchase rests on two flags, one for the open panel and one for
 * a store request in flight, and a paid purchase goes back to the round as more balls. The
 * game-over entry points share a single flag, so whichever runs first is the one that leads to the
 * summary.
 */
#include "videobingo/VdioBingoReadingUICtrl.h"

#include "bingo/BingoGameUiCtrl.h"
#include "bingo/BingoRoundSound.h"
#include "bingo/BingoToolUiCtrl.h"
#include "bingo/RoundDelay.h"
#include "core/UIType.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "monetization/VesperInAppPurchManager.h"
#include "videobingo/VdioBingoGameUICtrl.h"
#include "videobingo/VdioBingoToolsUICtrl.h"

namespace {
// A missing node or a node without a Button is skipped silently, so callers pass the result of
// Find without checking it.
void Wire(eng::Node* n, const eng::Action<>& a) {
    if (!n) return;
    if (auto* b = n->GetComponent<eng::Button>()) b->onClick.Add(a);
}
}  // namespace

std::vector<std::string> VdioBingoReadingUICtrl::RequiredChildPaths() const {
    // The base class's paths come first and must stay in the list, since this overlay also uses
    // what the base set up.
    std::vector<std::string> paths = RaltoReadingUICtrl::RequiredChildPaths();
    for (const char* p : {"BuyAddBall", "BuyAddBall/content", "BuyAddBall/content/Buy", "BuyAddBall/content/NoBuy",
                          "NumberShow", "NumberShow/Numbers", "NumberShow/CenterPanel", "NumberShow/HiddenAndShow"})
        paths.emplace_back(p);
    return paths;
}

// Before ChildStart, or if no round existed then, the cached reference is empty and the current
// instance is looked up instead. The result can still be null, so callers check it.
VdioBingoGameUICtrl* VdioBingoReadingUICtrl::Round() const {
    if (auto* r = _vdioBingoGameUiCtrl.Get()) return r;
    return VdioBingoGameUICtrl::instance();
}

void VdioBingoReadingUICtrl::ChildAwake() {
    _buyAddBallUI.Reset(Find("BuyAddBall"));
    _buyAddBallContent.Reset(Find("BuyAddBall/content"));
    _numberShowPanel.Reset(Find("NumberShow"));
    _panelNumberShowAndHiddenButton.Reset(Find("NumberShow/HiddenAndShow"));
    Wire(Find("BuyAddBall/content/Buy"), eng::Action<>::Of(this, &VdioBingoReadingUICtrl::OnClickBuyAddBall));
    Wire(Find("BuyAddBall/content/NoBuy"), eng::Action<>::Of(this, &VdioBingoReadingUICtrl::OnClickNoBuyAddBall));
    Wire(_panelNumberShowAndHiddenButton.Get(),
         eng::Action<>::Of(this, &VdioBingoReadingUICtrl::OnClickPanelShowAndHidden));
    if (eng::Node* panel = _buyAddBallUI.Get()) panel->SetActive(false);
}

void VdioBingoReadingUICtrl::ChildStart() {
    // The board is built before the subscriptions below, so OnChangeNumber has texts to colour
    // from its first event on.
    InitPanelNumbers();
    if (eng::Node* board = _numberShowPanel.Get()) _panelNumberShowPos = board->GetWorldPosition();
    _vdioBingoGameUiCtrl.Reset(VdioBingoGameUICtrl::instance());
    _vdioToolsUiCtrl.Reset(dynamic_cast<VdioBingoToolsUICtrl*>(BingoToolUiCtrl::instance()));
    if (VdioBingoGameUICtrl* round = _vdioBingoGameUiCtrl.Get()) {
        round->onChangeNumberBall.Add(eng::Action<int>::Of(this, &VdioBingoReadingUICtrl::OnChangeNumber));
        round->onChangeBallUseUp.Add(eng::Action<>::Of(this, &VdioBingoReadingUICtrl::OnChangeNumberUseUp));
        round->onAddNumber.Add(eng::Action<int>::Of(this, &VdioBingoReadingUICtrl::OnAddNumber));
    }
}

// ---------------------------------------------------------------- the number board

void VdioBingoReadingUICtrl::InitPanelNumbers() {
    // Clearing first lets a rebuild start from index 0; ChangePanelTextColor relies on number n
    // sitting at index n - 1.
    _panelNumbers.clear();
    eng::Node* numbers = Find("NumberShow/Numbers");
    eng::Node* tmpl = numbers ? numbers->GetChild(0) : nullptr;
    if (!tmpl) return;
    // The first child serves only as the pattern: it is hidden, and each copy is switched on again
    // below.
    tmpl->SetActive(false);
    const eng::Vec2 size = tmpl->Size();
    const eng::Vec3 origin = tmpl->GetLocalPosition();
    // Numbers fill columns of 15 from top to bottom. For 17, c is 16, so it lands in column 16 /
    // 15 = 1 and row 16 % 15 = 1, one cell right and one cell down from the template.
    for (int c = 0; c < 75; ++c) {
        eng::Node* copy = eng::Clone(*tmpl, numbers);
        copy->name = std::to_string(c + 1);
        copy->SetActive(true);
        copy->SetLocalPosition({origin.x + size.x * static_cast<float>(c / 15),
                                origin.y - size.y * static_cast<float>(c % 15), 0});
        auto* text = copy->GetComponent<eng::Text>();
        if (text) text->text = std::to_string(c + 1);
        // A copy without a Text still takes an entry, so that later numbers keep their index.
        _panelNumbers.emplace_back(text);
    }
}

void VdioBingoReadingUICtrl::ChangePanelTextColor(int number) {
    // The upper bound is the size of the built board, so with no template the list is empty and
    // every number is turned away here.
    if (number < 1 || number > static_cast<int>(_panelNumbers.size())) return;
    // Subtracting 1 before dividing keeps the last number of a column in it: 15 gives 14 / 15 = 0
    // and 16 gives 15 / 15 = 1. The highest, 75, gives 74 / 15 = 4, the last of the five colours.
    if (eng::Text* t = _panelNumbers[static_cast<std::size_t>(number - 1)].Get())
        t->color = _panelNumberShowColor[static_cast<std::size_t>((number - 1) / 15)];
}

void VdioBingoReadingUICtrl::OnChangeNumber(int number) { ChangePanelTextColor(number); }

void VdioBingoReadingUICtrl::CenterPanel() {
    eng::Node* board = _numberShowPanel.Get();
    eng::Node* anchor = board ? board->Find("CenterPanel") : nullptr;
    if (!anchor) return;
    // The anchor rides along with the board; move the board by its offset.
    const eng::Vec3 at = anchor->GetWorldPosition();
    const eng::Vec3 from = board->GetWorldPosition();
    board->SetWorldPosition({from.x + (at.x - from.x), from.y + (at.y - from.y), from.z});
}

void VdioBingoReadingUICtrl::OnChangeNumberUseUp() {
    _CanShowHuoJian = true;
    _panelNumberIsShow = false;
}

void VdioBingoReadingUICtrl::OnAddNumber(int cout) {
    _CanShowHuoJian = false;
    _panelNumberIsShow = true;
}

void VdioBingoReadingUICtrl::OnClickPanelShowAndHidden() { _panelNumberIsShow = !_panelNumberIsShow; }

// ---------------------------------------------------------------- three extra balls

void VdioBingoReadingUICtrl::ShowBuyAddBall() {
    eng::Node* panel = _buyAddBallUI.Get();
    if (!panel) return;
    panel->SetActive(true);
    panel->SetAsLastSibling();
    if (eng::Node* body = _buyAddBallContent.Get()) {
        // The body starts at zero size so that the tween has something to grow from; the panel
        // node itself is not scaled.
        body->rect.scale = {0, 0};
        eng::Tween::Scale(body, 1.0f, kPanelTime);
    }
    m_AddBallPanelOpen = true;
    // This flag is shared with the rocket offer. It stays set until the closing animation of
    // either panel has finished.
    BingoGameUiCtrl::inBuyTocketOrBall() = true;
}

void VdioBingoReadingUICtrl::OnClickBuyAddBall() {
    // A press counts only while the panel is open and no request is pending, so a double tap
    // cannot start two purchases.
    if (!m_AddBallPanelOpen || m_AddBallBuying) return;
    VesperInAppPurchManager* store = VesperInAppPurchManager::instance();
    if (!store->PurchManager) {
        // No store on this run: nothing is bought and the panel stays for the player to refuse.
        eng::Log("video round: no store to buy the three extra balls from");
        return;
    }
    // Set before the store is called, so that an answer given at once inside the call can clear it
    // again.
    m_AddBallBuying = true;
    // The answer may come after this component is gone, so the callback holds a reference it can
    // test instead of the bare pointer.
    eng::Ref<VdioBingoReadingUICtrl> self(this);
    store->Purch(VesperInAppPurchManager::myGoods[kAddBallProductIndex], [self](bool isOk, std::string) {
        VdioBingoReadingUICtrl* s = self.Get();
        if (!s) return;
        s->m_AddBallBuying = false;
        // A failure or a cancel changes nothing: the panel stays open.
        if (isOk) s->BuyAddBallSucess();
    });
}

void VdioBingoReadingUICtrl::BuyAddBallSucess() {
    // Paid for: the balls come even if the panel has gone meanwhile.
    if (VdioBingoGameUICtrl* round = Round()) round->AddNumberBall(VdioBingoGameUICtrl::kBoughtBalls);
    // Does nothing if the player refused while the purchase was still pending, because the panel
    // is then already marked closed.
    HiddenBuyAddBall();
}

void VdioBingoReadingUICtrl::OnClickNoBuyAddBall() {
    if (!m_AddBallPanelOpen) return;
    HiddenBuyAddBall();
}

void VdioBingoReadingUICtrl::HiddenBuyAddBall() {
    if (!m_AddBallPanelOpen) return;
    // Cleared at once rather than after the animation, so further presses on either button are
    // ignored while the panel shrinks.
    m_AddBallPanelOpen = false;
    if (eng::Node* body = _buyAddBallContent.Get()) eng::Tween::Scale(body, 0.0f, kPanelTime);
    // The node is hidden only after kPanelTime, when the shrink is over; hiding it now would cut
    // the animation off.
    StartRoutine(RoundDelay(kPanelTime, [this] {
        if (eng::Node* panel = _buyAddBallUI.Get()) panel->SetActive(false);
        BingoGameUiCtrl::inBuyTocketOrBall() = false;
    }));
}

void VdioBingoReadingUICtrl::OnNoBuyHuoJian() {
    RoundSound::Play("close_menu");
    if (eng::Node* panel = m_BuyHouJian.Get()) {
        if (eng::Node* body = panel->Find("content")) eng::Tween::Scale(body, 0.0f, kPanelTime);
    }
    // Same closing order as the extra-ball panel: shrink for 0.3 seconds, then hide the node and
    // release the shared flag.
    StartRoutine(RoundDelay(kPanelTime, [this] {
        if (eng::Node* panel = m_BuyHouJian.Get()) panel->SetActive(false);
        BingoGameUiCtrl::inBuyTocketOrBall() = false;
    }));
}

// ---------------------------------------------------------------- game over

void VdioBingoReadingUICtrl::CloseIntoSummary() {
    if (VdioBingoGameUICtrl* round = Round()) round->ColoseGameUI(UIType::RaltoSumary);
}

void VdioBingoReadingUICtrl::VidoRaltoGameOver(bool isDirctToGameSumary) {
    // One sequence per round: a second would close a second time and open a second summary.
    if (m_GameOverStarted) return;
    m_GameOverStarted = true;
    if (isDirctToGameSumary) {
        // On this path the tip waits first: it appears after 3 seconds, and the round closes at 6.
        // Both delays count from now, so the second is twice the first.
        StartRoutine(RoundDelay(kTipSeconds, [this] { Show(m_GameOverTip.Get(), true); }));
        StartRoutine(RoundDelay(2 * kTipSeconds, [this] { CloseIntoSummary(); }));
        return;
    }
    // Here the tip shows at once, and after 3 seconds it is taken down just before the round
    // closes.
    Show(m_GameOverTip.Get(), true);
    StartRoutine(RoundDelay(kTipSeconds, [this] {
        Show(m_GameOverTip.Get(), false);
        CloseIntoSummary();
    }));
}

void VdioBingoReadingUICtrl::VidoRaltoGameOverNoDelay() {
    // Tests the same flag as VidoRaltoGameOver, so calling both still gives one sequence.
    if (m_GameOverStarted) return;
    m_GameOverStarted = true;
    Show(m_GameOverTip.Get(), true);
    // The tip is left up while the round closes, unlike on the path above that hides it first.
    StartRoutine(RoundDelay(kTipSeconds, [this] { CloseIntoSummary(); }));
}
