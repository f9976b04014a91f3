#include "videobingo/VdioBingoGameUICtrl.h"

#include <algorithm>

#include "bingo/BingoRoundSound.h"
#include "bingo/BingoToolUiCtrl.h"
#include "bingo/PlayerDataMannager.h"
#include "bingo/RaltoGamePanelCtrl.h"
#include "bingo/RaltoReadingUICtrl.h"
#include "bingo/RoundDelay.h"
#include "core/MessageBoxCtrl.h"
#include "core/UIManager.h"
#include "core/UIType.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "profile/PlayerGlobalData.h"
#include "videobingo/VdioBingoReadingUICtrl.h"
#include "videobingo/VdioBingoToolsUICtrl.h"

using D = PlayerDataMannager;

const char* const VdioBingoGameUICtrl::kRulesTitle = "Bingo Rules";

std::string VdioBingoGameUICtrl::RulesText() {
    const std::string gap = "\n\r\n\r";
    return "  Reward Way: 5 horizontal,5 vertical, 2 diagonal and the corner." + gap +
           "  Rules: bad daub doesn\u2019t count; when all the number are called out,the round is over. " + gap +
           std::string(26, ' ') + "Let\u2019s go bingo! ";
}

VdioBingoGameUICtrl* VdioBingoGameUICtrl::instance() {
    return dynamic_cast<VdioBingoGameUICtrl*>(BingoGameUiCtrl::instance());
}

// ---------------------------------------------------------------- set-up

void VdioBingoGameUICtrl::ChildAwake() {
    // Balls come by themselves here: there is no next-ball button.
    if (eng::Node* next = m_NetBallBtn.Get()) next->SetActive(false);
}

void VdioBingoGameUICtrl::ChildStart() {
    _toolUICtrl.Reset(dynamic_cast<VdioBingoToolsUICtrl*>(BingoToolUiCtrl::instance()));
    _readingUICtrl.Reset(dynamic_cast<VdioBingoReadingUICtrl*>(RaltoReadingUICtrl::instance()));
    onChangeNumberBall.Add(eng::Action<int>::Of(this, &VdioBingoGameUICtrl::OnChangeNumber));
    if (auto* tools = _toolUICtrl.Get()) tools->ShowLeftNumber(_bingoNnmbersCount);
    if (m_Panels.size() <= 2)
        if (auto* reading = _readingUICtrl.Get()) reading->CenterPanel();
    // A single card stands in the middle of the card view rather than in the left slot of a pair.
    if (m_Panels.size() == 1)
        if (eng::Node* container = m_PanelContainer.Get())
            if (eng::Node* card = m_Panels.front() ? m_Panels.front()->node() : nullptr) {
                const eng::Vec3 at = container->GetLocalPosition();
                container->SetLocalPosition({at.x - card->GetLocalPosition().x, at.y, at.z});
            }
    m_LastState = D::gameState();
}

void VdioBingoGameUICtrl::OnDestroy() {
    // The round listens to its own ball event; the listeners would keep the closed screen alive.
    onChangeNumberBall.Clear();
    onChangeBallUseUp.Clear();
    onAddNumber.Clear();
    BingoGameUiCtrl::OnDestroy();
}

void VdioBingoGameUICtrl::ShowReading() {
    RaltoReadingUICtrl* reading = _readingUICtrl.Get();
    if (!reading) {
        eng::Log("video round: no ready overlay; starting at once");
        OnReadingFish();
        return;
    }
    if (PlayerGlobalData::playerPlayerCurrentlevelTimes() == 1 &&
        OpenRulesBox(kRulesTitle, RulesText(), eng::Action<>::Of(this, &VdioBingoGameUICtrl::OnRulesClosed)))
        return;
    reading->ShowReading123(eng::Action<>::Of(static_cast<BingoGameUiCtrl*>(this), &BingoGameUiCtrl::OnReadingFish));
}

void VdioBingoGameUICtrl::OnRulesClosed() {
    if (RaltoReadingUICtrl* reading = _readingUICtrl.Get())
        reading->ShowReading123(eng::Action<>::Of(static_cast<BingoGameUiCtrl*>(this), &BingoGameUiCtrl::OnReadingFish));
    else
        OnReadingFish();
}

bool VdioBingoGameUICtrl::OpenRulesBox(const std::string& title, const std::string& text,
                                       const eng::Action<>& onClosed) {
    // The box answers once (a double tap counts as one), and the countdown follows its answer.
    MessageBoxCtrl::OpenMessageBox(&MessageBoxType::BingoTip, title, text,
                                   eng::Action<bool>([onClosed](bool) { onClosed(); }), true);
    if (UIManager::instance()->IsOpen(&MessageBoxType::BingoTip)) return true;
    eng::Log("video round: the rules box could not be shown; counting down at once");
    return false;
}

std::vector<RaltoGird*> VdioBingoGameUICtrl::PlanCards() {
    std::vector<RaltoGird*> cards;
    cards.reserve(m_Panels.size());
    for (RaltoGamePanelCtrl* p : m_Panels)
        if (RaltoGird* g = p ? p->gird() : nullptr) cards.push_back(g);
    return cards;
}

void VdioBingoGameUICtrl::GameStart() {
    D::gameState() = GameState::PlayIng;
    m_IsAllowChangePage = true;
    const std::vector<RaltoGird*> cards = PlanCards();
    _bingoNumbers = GetBingoNumber2(GetBingoCount(static_cast<int>(m_Panels.size())), cards);
    _bingoNnmbersCount = static_cast<int>(_bingoNumbers.size());
    m_LastState = GameState::PlayIng;
    // The first-round guide would call its own balls here; this build has no guide to run, so every
    // round calls the planned list.
    ChangeNumber();
    _vdioBingoCanChangeNumber = true;
}

// ---------------------------------------------------------------- calling

void VdioBingoGameUICtrl::ChildUpdate() {
    CaulatChangeNumberTime();
    // A ball that arrived while the round was paused with calling already off (an add-ball power-up after
    // the list had run out) would otherwise wait for ever: call it when play resumes.
    const GameState state = D::gameState();
    if (m_LastState == GameState::Stop && state == GameState::PlayIng && !_vdioBingoCanChangeNumber &&
        !m_RoundEnded && m_ClockHolds == 0 && LeftNumberCount() > 0) {
        ChangeNumber();
        if (auto* tools = _toolUICtrl.Get()) tools->MoveAddBall();
    }
    m_LastState = state;
}

void VdioBingoGameUICtrl::CaulatChangeNumberTime() {
    if (D::gameState() != GameState::PlayIng || !_vdioBingoCanChangeNumber) return;
    _vdioBingoChangeNumberSpeedFlage += static_cast<float>(runtime().clock.deltaTime);
    // Read every frame, so a speed changed in the settings applies to the next ball.
    if (_vdioBingoChangeNumberSpeedFlage + 1e-4f >= D::callNumberSpeedToTime()) {
        _vdioBingoChangeNumberSpeedFlage = 0;
        ChangeNumber();
    }
}

float VdioBingoGameUICtrl::GetRollTime() {
    const float t = D::callNumberSpeedToTime();
    return t * 0.25f + (t - 2) * 0.3f;
}

void VdioBingoGameUICtrl::ChangeNumber() {
    // Nothing is called into a finished round (a late power-up ball, a pending bought ball).
    if (m_RoundEnded || D::gameState() == GameState::GameOver) return;
    if (_nowBingoNumber >= static_cast<int>(_bingoNumbers.size())) return;
    const int number = _bingoNumbers[static_cast<std::size_t>(_nowBingoNumber)];
    _showedNumbers.push_back(number);
    ++_nowBingoNumber;

    eng::Ref<eng::Node> ball;
    if (auto* tools = _toolUICtrl.Get()) {
        ball.Reset(tools->CreateBall(number));
        tools->PlayBallStartShowAnimation(ball.Get());
    }
    StartRoutine(RoundDelay(kAnnounceDelay, [this, number, ball] {
        if (ball) {
            eng::Ref<VdioBingoToolsUICtrl> tools = _toolUICtrl;
            StartRoutine(RoundDelay(GetRollTime(), [tools, ball] {
                if (auto* t = tools.Get())
                    if (eng::Node* n = ball.Get()) t->AddBall(n);
            }));
        }
        RoundSound::PlayNumber(number);
        onChangeNumberBall.Invoke(number);
    }));

    if (_nowBingoNumber >= static_cast<int>(_bingoNumbers.size())) {
        onChangeBallUseUp.Invoke();
        _vdioBingoCanChangeNumber = false;
        OnNumberUseUp();
    }
}

void VdioBingoGameUICtrl::OnNumberUseUp() {
    _isStartCalcTime = true;
    m_GameCanUseTime = static_cast<float>(D::VdioBingoCanuseTime);
    m_GameUseTime = 0;
    if (BingoToolUiCtrl* hud = BingoToolUiCtrl::instance()) hud->ShowTime(D::VdioBingoCanuseTime);
}

void VdioBingoGameUICtrl::OnChangeNumber(int number) {
    if (auto* tools = _toolUICtrl.Get()) tools->ShowLeftNumber(LeftNumberCount());
    if (_isAutoSelectNumber) StartRoutine(RoundDelay(kAutoDaubDelay, [this, number] { AutoSelectNumber(number); }));
}

void VdioBingoGameUICtrl::AutoSelectNumber(int number) {
    // The count has been taken once the round is over; nothing may change the cards after it.
    if (m_RoundEnded) return;
    for (RaltoGamePanelCtrl* p : m_Panels)
        if (p) p->AutoSelectBallByNumber(number);
}

void VdioBingoGameUICtrl::OnCickAutoSelectBall(bool isAuto) {
    _isAutoSelectNumber = isAuto;
    D::SetvdioBingoIsAutoSelectNumber(isAuto ? 1 : 0);
}

bool VdioBingoGameUICtrl::CheckIsSelectInTarget(int number) const {
    return std::find(_showedNumbers.begin(), _showedNumbers.end(), number) != _showedNumbers.end();
}

bool VdioBingoGameUICtrl::OnPanelSelectNumber(int number) {
    if (!CheckIsSelectInTarget(number)) {
        RoundSound::Play("daub_wrong");
        return false;
    }
    StartRoutine(RoundDelay(kChargeDelay, [this] { UpDateToolsCharge(); }));
    return true;
}

// ---------------------------------------------------------------- power-ups

ItemType VdioBingoGameUICtrl::GetRandCanUseType() {
    std::vector<ItemType> stock;
    for (const auto& [key, count] : D::allToolsData()) {
        const ItemType type = D::ToolsKeyToType(key);
        if (count > 0 && type != ItemType::None && type != ItemType::AddTime) stock.push_back(type);
    }
    if (stock.empty()) return ItemType::None;
    return stock[static_cast<std::size_t>(runtime().random.Range(0, static_cast<int>(stock.size())))];
}

void VdioBingoGameUICtrl::UpDateToolsCharge() {
    // After the last ball daubs no longer charge.
    if (_vdioBingoCanChangeNumber) BingoGameUiCtrl::UpDateToolsCharge();
}

// ---------------------------------------------------------------- clock and end

void VdioBingoGameUICtrl::GameTimeCalt() {
    if (_isStartCalcTime && m_ClockHolds == 0) BingoGameUiCtrl::GameTimeCalt();
}

void VdioBingoGameUICtrl::DoGameOver(bool isDirctToGameSumary) {
    if (!EndRoundOnce()) return;
    if (auto* reading = _readingUICtrl.Get())
        reading->VidoRaltoGameOver(isDirctToGameSumary);
    else
        ColoseGameUI(UIType::RaltoSumary);
}

void VdioBingoGameUICtrl::DoGameNoDelayOver() {
    if (!EndRoundOnce()) return;
    if (auto* reading = _readingUICtrl.Get())
        reading->VidoRaltoGameOverNoDelay();
    else
        ColoseGameUI(UIType::RaltoSumary);
}

bool VdioBingoGameUICtrl::EndRoundOnce() {
    // A round ends once: the clock, the end button and a full card may all ask.
    if (m_RoundEnded) return false;
    m_RoundEnded = true;
    D::gameState() = GameState::GameOver;
    _vdioBingoCanChangeNumber = false;
    _isStartCalcTime = false;
    UpDateAllBingoCount();
    RoundSound::Play("round_over");
    if (auto* tools = _toolUICtrl.Get()) tools->OnRoundOver();
    return true;
}

void VdioBingoGameUICtrl::CloseUI() { CloseOwnScreen(); }

void VdioBingoGameUICtrl::ColoseGameUI(const GameAsset& openUIType) { BingoGameUiCtrl::ColoseGameUI(openUIType); }

void VdioBingoGameUICtrl::UseHuoJian() {
    RoundSound::Play("rocket");
    for (std::size_t i = 0; i < m_Panels.size(); ++i)
        if (RaltoGamePanelCtrl* p = m_Panels[i]) p->UseHuoJian(IsPanelShown(static_cast<int>(i)));
    if (RaltoReadingUICtrl* reading = _readingUICtrl.Get()) reading->HideenBuyHuoJianButton();
    // The rocket was paid for: the clock waits until its lines have been counted, or a round ending in
    // between would pay the old count.
    ++m_ClockHolds;
    StartRoutine(RoundDelay(kRocketRecountDelay, [this] {
        UpDateAllBingoCount();
        // The ready overlay held the clock from the purchase; the round goes on from here.
        inBuyTocketOrBall() = false;
        EndPurchaseHold();
    }));
}

void VdioBingoGameUICtrl::EndPurchaseHold() {
    if (m_ClockHolds > 0) --m_ClockHolds;
}

// ---------------------------------------------------------------- extra balls

void VdioBingoGameUICtrl::AddNumberBall(int count) {
    if (m_RoundEnded) {
        eng::Log("video round: " + std::to_string(count) + " bought balls arrived after the round had ended");
        return;
    }
    // Held from the moment of the purchase until the balls are in: the clock must not end the round
    // while they are on their way.
    ++m_ClockHolds;
    StartRoutine(RoundDelay(kBoughtBallsDelay, [this, count] { ReailAddNumberBall(count); }));
}

void VdioBingoGameUICtrl::ReailAddNumberBall(int count) {
    AddBingoNumber(count);
    onAddNumber.Invoke(count);
    InitCanuseTools();
    auto go = [this] {
        _vdioBingoChangeNumberSpeedFlage = 0;
        _isStartCalcTime = false;
        _vdioBingoCanChangeNumber = true;
        m_GameUseTime = 0;
        EndPurchaseHold();
        // Last, so that a single bought ball that empties the list again starts a fresh clock.
        ChangeNumber();
    };
    if (RaltoReadingUICtrl* reading = _readingUICtrl.Get())
        reading->ShowReadGo(eng::Action<>(go));
    else
        go();
}

void VdioBingoGameUICtrl::ToolsAddBingoNumber(int count) {
    // A power-up daubed after the round was over brings nothing.
    if (m_RoundEnded || D::gameState() == GameState::GameOver) return;
    AddBingoNumber(count);
    // Still calling: the ball comes in its turn; paused: it comes when play resumes (ChildUpdate).
    if (_vdioBingoCanChangeNumber || D::gameState() == GameState::Stop) return;
    StartRoutine(RoundDelay(kPowerUpBallDelay, [this] {
        if (m_RoundEnded || D::gameState() != GameState::PlayIng || _vdioBingoCanChangeNumber) return;
        ChangeNumber();
        if (auto* tools = _toolUICtrl.Get()) tools->MoveAddBall();
    }));
}

void VdioBingoGameUICtrl::AddBingoNumber(int count) {
    std::vector<int> fresh = D::CreateNumbersForRange(1, 76, 74, true);
    int added = 0;
    for (int n : fresh) {
        if (added >= count) break;
        if (std::find(_bingoNumbers.begin(), _bingoNumbers.end(), n) != _bingoNumbers.end()) continue;
        _bingoNumbers.push_back(n);
        ++added;
    }
    _bingoNnmbersCount = static_cast<int>(_bingoNumbers.size());
    if (auto* tools = _toolUICtrl.Get()) tools->ShowLeftNumber(LeftNumberCount());
}
