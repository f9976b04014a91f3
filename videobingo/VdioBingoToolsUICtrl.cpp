/*
 * Runs the ball display and buttons of a video round. A new ball pops in at the show position, and
 * AddBall later moves it to the front of a rack that slides along and drops its oldest ball. When
 * the round reports that the balls are used up, a timed sequence brings the extra-ball offer, the
 * rocket button and the end clock one after another. A sequence counter ties this together: extra
 * balls, the end of the round or a newer sequence raise it, and a waiting sequence that finds it
 * changed stops.
 */
#include "videobingo/VdioBingoToolsUICtrl.h"

#include <algorithm>

#include "bingo/BingoGameUiCtrl.h"
#include "bingo/BingoRoundSound.h"
#include "bingo/PlayerDataMannager.h"
#include "bingo/RaltoReadingUICtrl.h"
#include "bingo/RoundDelay.h"
#include "core/UIManager.h"
#include "core/UIType.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ease.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/Tween.h"
#include "profile/PlayerGlobalData.h"
#include "videobingo/VdioBingoGameUICtrl.h"
#include "videobingo/VdioBingoReadingUICtrl.h"

using D = PlayerDataMannager;

namespace {
void Wire(eng::Node* n, const eng::Action<>& a) {
    if (!n) return;
    if (auto* b = n->GetComponent<eng::Button>()) b->onClick.Add(a);
}
eng::Prefs& P() { return eng::Runtime::Current().prefs(); }

// The ball clips: a new ball pops in; a ball rolls along the rack to its place and settles to its rack
// size. The roll is a slide that slows to a stop rather than a turn of the picture: six turning balls
// would be drawn through the renderer's slow rotated path and cost a third of the round's frame.
void PlayVdioNumberBall(eng::Node* ball, eng::Vec2 scale) {
    // An animation still running on the ball would go on writing its scale against the new one, so
    // it is stopped first.
    eng::Tween::Kill(ball);
    // Starts at a fifth of the target size: for a target of 1.15 that is 0.23. The OutBack ease
    // then overshoots a little before it settles.
    ball->rect.scale = {scale.x * 0.2f, scale.y * 0.2f};
    eng::Tween::Scale(ball, scale, 0.45)->SetEase(eng::Ease::OutBack);
}
void PlayVdioBallRotation(eng::Node* ball, eng::Vec3 to) {
    // Also ends a pop-in or an earlier rack slide that has not finished, so the ball heads only
    // for its newest place.
    eng::Tween::Kill(ball);
    ball->rect.rotation = 0;
    eng::Tween::Move(ball, to, VdioBingoToolsUICtrl::kRackMoveTime)->SetEase(eng::Ease::OutQuad);
    eng::Tween::Scale(ball, 1.0f, VdioBingoToolsUICtrl::kRackScaleTime);
}
}  // namespace

std::vector<std::string> VdioBingoToolsUICtrl::RequiredChildPaths() const {
    std::vector<std::string> paths = BingoToolUiCtrl::RequiredChildPaths();
    for (const char* p : {"Ball", "BallContaner", "menu", "GameTime", "GameTime/EndButton", "NumberLeftbg/NumberLeft",
                          "Ball/AddBallButton", "Hand", "AutoSelect", "Power/PowerTip/NoPower/AddPowerButton"})
        paths.emplace_back(p);
    return paths;
}

// Falls back to the current instance while the cached reference is empty; null remains possible,
// and callers test for it.
VdioBingoGameUICtrl* VdioBingoToolsUICtrl::Round() const {
    if (auto* r = _vdioBingoGameUICtrl.Get()) return r;
    return VdioBingoGameUICtrl::instance();
}

// ---------------------------------------------------------------- creation and start

void VdioBingoToolsUICtrl::ChildAwake() {
    _showBall.Reset(Find("Ball"));
    _uiBallContainer.Reset(Find("BallContaner"));
    _menuButton.Reset(Find("menu"));
    _gameTimeObj.Reset(Find("GameTime"));
    _endGameButton.Reset(Find("GameTime/EndButton"));
    if (eng::Node* n = Find("NumberLeftbg/NumberLeft")) _numberLeftText.Reset(n->GetComponent<eng::Text>());
    _addBallButtonTemp.Reset(Find("Ball/AddBallButton"));
    _tipHand.Reset(Find("Hand"));
    if (eng::Node* n = Find("AutoSelect")) _autoSelectButton.Reset(n->GetComponent<eng::Toggle>());
    Wire(Find("Power/PowerTip/NoPower/AddPowerButton"), eng::Action<>::Of(this, &VdioBingoToolsUICtrl::OnClickAddPower));
    Wire(_menuButton.Get(), eng::Action<>::Of(this, &VdioBingoToolsUICtrl::OnClickMenuButton));
    Wire(_endGameButton.Get(), eng::Action<>::Of(this, &VdioBingoToolsUICtrl::OnClickEndGame));
    // These start hidden: the button is a pattern that ShowAddBallButton copies, and the hand
    // appears only for a hint.
    if (eng::Node* t = _addBallButtonTemp.Get()) t->SetActive(false);
    if (eng::Node* t = _tipHand.Get()) t->SetActive(false);
    // The clock and its end button only come once the balls have run out.
    if (eng::Node* t = _gameTimeObj.Get()) t->SetActive(false);
}

void VdioBingoToolsUICtrl::ChildStart() {
    if (eng::Node* slot = m_BallShowPos.Get()) {
        const float w = slot->Size().x;
        const float r = D::localToWroldRate().x;
        _ballMoveDistance = {w * r + w * 0.1f * r, 0, 0};
    }
    ShowTipMuenButton();
    _vdioBingoGameUICtrl.Reset(VdioBingoGameUICtrl::instance());
    // The cast gives null when the current overlay is of another kind, so users of this reference
    // have to check it.
    _vdioBingoReadingUI.Reset(dynamic_cast<VdioBingoReadingUICtrl*>(RaltoReadingUICtrl::instance()));
    if (VdioBingoGameUICtrl* round = _vdioBingoGameUICtrl.Get()) {
        round->onChangeBallUseUp.Add(eng::Action<>::Of(this, &VdioBingoToolsUICtrl::OnChangeBallUseUp));
        round->onAddNumber.Add(eng::Action<int>::Of(this, &VdioBingoToolsUICtrl::OnAddNumber));
    }
    if (eng::Toggle* toggle = _autoSelectButton.Get()) {
        // The listener goes on before the stored choice is applied, so a change raised by SetIsOn
        // reaches the round as well.
        toggle->onValueChanged.Add(eng::Action<bool>::Of(this, &VdioBingoToolsUICtrl::OnCickAutoSelectBall));
        toggle->SetIsOn(D::vdioBingoIsAutoSelectNumber() == 1);
    }
    // In the guide the switch is hidden, though its stored value has been applied above. The flag
    // is cleared right away, so a later start shows the switch unless the flag is set again.
    if (PlayerGlobalData::inGuideStates()) {
        if (eng::Toggle* toggle = _autoSelectButton.Get()) toggle->node()->SetActive(false);
        PlayerGlobalData::SetinGuideStates(false);
    }
}

void VdioBingoToolsUICtrl::SetAutoPool(bool open) {
    if (eng::Node* pool = m_BunsPooL.Get()) pool->SetActive(open);
    if (eng::Toggle* toggle = _autoSelectButton.Get()) toggle->node()->SetActive(open);
}

void VdioBingoToolsUICtrl::ShowLeftNumber(int count) {
    // A negative count is shown as 0.
    if (eng::Text* t = _numberLeftText.Get()) t->text = std::to_string(std::max(count, 0));
}

void VdioBingoToolsUICtrl::OnCickAutoSelectBall(bool isAuto) {
    if (VdioBingoGameUICtrl* round = Round()) round->OnCickAutoSelectBall(isAuto);
}

// ---------------------------------------------------------------- balls and rack

void VdioBingoToolsUICtrl::PlayBallStartShowAnimation(eng::Node* numberBall) {
    if (!numberBall) return;
    if (eng::Node* at = _showBall.Get()) numberBall->SetParent(at, false);
    // Placed after the change of parent, because the new parent would otherwise decide where the
    // ball ends up.
    if (eng::Node* create = m_BallAnimaTionCreatePos.Get()) numberBall->SetWorldPosition(create->GetWorldPosition());
    numberBall->SetAsLastSibling();
    PlayVdioNumberBall(numberBall, {_ballStartShowScal.x, _ballStartShowScal.y});
}

void VdioBingoToolsUICtrl::AddBall(eng::Node* numberBall) {
    if (!numberBall) return;
    if (eng::Node* rack = _uiBallContainer.Get()) numberBall->SetParent(rack, true);
    // New balls go in at the front, so an index is both a ball's age and its slot in the rack.
    _ballContainer.insert(_ballContainer.begin(), eng::Ref<eng::Node>(numberBall));
    // Forget balls destroyed behind our back before laying the rack out.
    std::erase_if(_ballContainer, [](const eng::Ref<eng::Node>& b) { return !b; });
    // Without a marker node for the head, the rack is laid out from where the new ball is now.
    const eng::Vec3 head = m_BallAnimaTionDestroyPos ? m_BallAnimaTionDestroyPos->GetWorldPosition()
                                                     : numberBall->GetWorldPosition();
    const int n = static_cast<int>(_ballContainer.size());
    for (int i = 0; i < n; ++i) {
        // The delayed step holds the ball itself, not its index, because another ball may shift
        // the list before the step runs. A ball destroyed by then is skipped.
        eng::Ref<eng::Node> ball = _ballContainer[static_cast<std::size_t>(i)];
        // Each ball's place is its slot from the head, so that moves still running from the ball before
        // never push the rack out of line.
        const eng::Vec3 to{head.x + kRackStep * static_cast<float>(i), head.y, head.z};
        // The oldest ball has the highest index and moves first. With four balls, index 3 waits
        // 0.3 - 0.3 = 0 seconds and index 0 waits 0.3, so space opens before the new ball rolls
        // in.
        const float delay = static_cast<float>(n - 1) * kRackStagger - static_cast<float>(i) * kRackStagger;
        StartRoutine(RoundDelay(delay, [ball, to] {
            eng::Node* b = ball.Get();
            if (b) PlayVdioBallRotation(b, to);
        }));
    }
    // With a maximum of 5, the rack holds six balls and the seventh pushes the oldest out. One
    // removal per call is enough, since each call adds one ball.
    if (static_cast<int>(_ballContainer.size()) > _containerMaxCount + 1) {
        eng::Ref<eng::Node> last = _ballContainer.back();
        _ballContainer.pop_back();
        // The dropped ball still gets its slide to the slot past the end. It starts without delay
        // and takes 0.98 seconds, so destroying it after 1 second lets it arrive first.
        StartRoutine(RoundDelay(1.0, [last] {
            if (eng::Node* b = last.Get()) eng::Destroy(b);
        }));
    }
}

// ---------------------------------------------------------------- the end of the balls

void VdioBingoToolsUICtrl::OnChangeBallUseUp() {
    TimeTipShowHand();
    StartRoutine(Order());
}

eng::Routine VdioBingoToolsUICtrl::Order() {
    // Takes a new number and keeps it. Each wait below is followed by a comparison, since anything
    // may have happened meanwhile.
    const int seq = ++m_OrderSeq;
    // The first wait follows the calling speed but is capped. At 5 seconds per call the steps come
    // at 3.0, 3.5 and 3.8 seconds; at 2 seconds per call they come at 2.0, 2.5 and 2.8.
    co_await eng::Wait{std::min(D::callNumberSpeedToTime(), kOffersMaxDelay)};
    VdioBingoGameUICtrl* round = Round();
    // Extra balls came meanwhile, or the round is over: no offers, no clock.
    if (seq != m_OrderSeq || !round || round->roundEnded()) co_return;
    if (_isShowAddBallButton) ShowAddBallButton();
    co_await eng::Wait{0.5};
    if (seq != m_OrderSeq || round->roundEnded()) co_return;
    if (RaltoReadingUICtrl* reading = RaltoReadingUICtrl::instance()) reading->ShowBuyHuoButton();
    co_await eng::Wait{0.3};
    if (seq != m_OrderSeq || round->roundEnded()) co_return;
    // The power meter goes away before the clock appears; OnAddNumber swaps them back.
    if (eng::Node* power = m_Power.Get()) power->SetActive(false);
    HelpAddPower(false);
    if (eng::Node* clock = _gameTimeObj.Get()) clock->SetActive(true);
    if (eng::Node* end = _endGameButton.Get()) end->SetActive(true);
}

void VdioBingoToolsUICtrl::OnAddNumber(int count) {
    // Stops a sequence that is still waiting; the lines below undo the steps it may already have
    // taken. When the extra balls run out too, a fresh sequence starts.
    ++m_OrderSeq;
    if (RaltoReadingUICtrl* reading = RaltoReadingUICtrl::instance()) reading->HideenBuyHuoJianButton();
    if (eng::Node* power = m_Power.Get()) power->SetActive(true);
    HelpAddPower(true);
    if (eng::Node* clock = _gameTimeObj.Get()) clock->SetActive(false);
}

void VdioBingoToolsUICtrl::OnRoundOver() {
    // Raised so that a waiting sequence cannot bring the clock and end button back after the round
    // is over.
    ++m_OrderSeq;
    if (eng::Node* end = _endGameButton.Get()) end->SetActive(false);
}

// ---------------------------------------------------------------- the extra-ball offer

void VdioBingoToolsUICtrl::ShowAddBallButton() {
    // The offer is made once: if the balls run out again after extra ones, no second button
    // appears.
    if (_showAddBallTimes > 0) return;
    eng::Node* tmpl = _addBallButtonTemp.Get();
    eng::Node* at = _showBall.Get();
    if (!tmpl || !at) return;
    // Counted only after both nodes were found, so a failed attempt does not use up the offer.
    ++_showAddBallTimes;
    eng::Node* copy = eng::Clone(*tmpl, at);
    // The template was hidden in ChildAwake, so its copy has to be switched on.
    copy->SetActive(true);
    copy->SetAsLastSibling();
    // The copy keeps the look; the press is wired here.
    auto* button = copy->GetComponent<eng::Button>();
    if (!button) button = copy->AddComponent<eng::Button>();
    PlayVdioNumberBall(copy, {1.2f, 1.2f});
    _nowAddBallOBj.Reset(copy);
    // The listener can outlive both this component and the button, so it holds references and
    // checks them when pressed.
    eng::Ref<eng::Node> obj(copy);
    button->onClick.Add(eng::Action<>([self = eng::Ref<VdioBingoToolsUICtrl>(this), obj] {
        if (auto* s = self.Get()) s->OnClickAddBallButton(obj.Get());
    }));
}

void VdioBingoToolsUICtrl::OnClickAddBallButton(eng::Node* obj) {
    _isShowAddBallButton = false;
    if (VdioBingoReadingUICtrl* reading = _vdioBingoReadingUI.Get()) reading->ShowBuyAddBall();
    // Hiding the button also tells MoveAddBall that the offer was taken, since that method skips
    // an inactive one.
    if (obj) obj->SetActive(false);
}

// An offer nobody pressed is treated like a called ball: it rolls into the front of the rack and
// takes a slot there.
void VdioBingoToolsUICtrl::MoveAddBall() {
    eng::Node* offer = _nowAddBallOBj.Get();
    if (!offer || !offer->activeSelf()) return;
    // Forgotten before it is handed over, so a second call finds nothing and cannot put the same
    // node in the rack twice.
    _nowAddBallOBj.Reset(nullptr);
    AddBall(offer);
}

// ---------------------------------------------------------------- buttons

void VdioBingoToolsUICtrl::OnClickMenuButton() {
    UIManager::instance()->OpenUI(&UIType::VdioBingoSetUI);
    // Only a running round is paused. The settings panel resumes only from this paused state, so a
    // finished round stays finished through opening and closing.
    if (D::gameState() == GameState::PlayIng) D::gameState() = GameState::Stop;
    HiddenTipHand();
}

void VdioBingoToolsUICtrl::OnClickEndGame() {
    VdioBingoGameUICtrl* round = Round();
    // Once over, the round stays over; and balls or a rocket already paid for are waited for.
    if (D::gameState() == GameState::GameOver || !round || round->roundEnded()) return;
    if (round->HasPendingPurchase()) return;
    // Ending the round by hand shows that the button is known, so its hint is not shown again.
    P().SetInt(kShowTipHandKey, 1);
    HiddenTipHand();
    // Set before the round is told, so that code run by DoGameOver already sees the finished
    // state.
    D::gameState() = GameState::GameOver;
    round->DoGameOver(false);
}

void VdioBingoToolsUICtrl::OnClickAddPower() {
    UIManager::instance()->OpenUI(&UIType::RaltoShop);
}

// ---------------------------------------------------------------- the pointing hand

void VdioBingoToolsUICtrl::ShowTipMuenButton() {
    if (P().HasKey(kShowTipMuenKey)) return;
    // Stored as soon as the hint is due, not when the menu is pressed, so it comes once even if
    // the player ignores it.
    P().SetInt(kShowTipMuenKey, 1);
    if (eng::Node* menu = _menuButton.Get()) ShowTipHandPos(menu->GetWorldPosition());
    // Pressing the menu hides the hand earlier; this is the limit for a player who does not.
    StartRoutine(RoundDelay(kMenuHintSeconds, [this] { HiddenTipHand(); }));
}

void VdioBingoToolsUICtrl::ShowTipHandPos(eng::Vec3 pos) {
    eng::Node* hand = _tipHand.Get();
    if (!hand) return;
    hand->SetActive(true);
    hand->SetAsLastSibling();
    // The finger points up at the spot from just below it.
    hand->SetWorldPosition({pos.x + 0.3f, pos.y - 0.55f, pos.z});
}

void VdioBingoToolsUICtrl::HiddenTipHand() {
    if (eng::Node* hand = _tipHand.Get()) hand->SetActive(false);
}

void VdioBingoToolsUICtrl::TimeTipShowHand() {
    // Unlike the menu hint, showing this one stores nothing. It returns each time the balls run
    // out, until the end button is pressed or TimeTipHiddenHand is called.
    if (P().HasKey(kShowTipHandKey)) return;
    // The hand points at the clock's end button.
    if (eng::Node* end = _endGameButton.Get()) ShowTipHandPos(end->GetWorldPosition());
}

void VdioBingoToolsUICtrl::TimeTipHiddenHand() {
    P().SetInt(kShowTipHandKey, 1);
    HiddenTipHand();
}
