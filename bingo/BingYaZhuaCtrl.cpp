/*
 * Runs the bet screen, where the player picks one to four cards and a bet per card, then pays the
 * stake and enters the round. Awake resolves the child nodes and Start measures positions and
 * schedules InitYaZhuUI, which restores the last choice and switches on the bet buttons. Card and
 * bet changes go through BingoRoundRules::SetRoundBet and then UpdateUI, which reads the labels
 * back from PlayerDataMannager, so the screen keeps no bet of its own. Once the stake is paid,
 * started_ blocks both a second start and the close button while the delayed close is pending.
 */
#include "bingo/BingYaZhuaCtrl.h"

#include <cmath>
#include <cstdlib>

#include "bingo/BingoRoundRules.h"
#include "bingo/PlayerDataMannager.h"
#include "core/GameModeSwitch.h"
#include "core/GamePlayPosManager.h"
#include "core/SchudleManger.h"
#include "core/SoundManager.h"
#include "monetization/AdsSuperManager.h"
#include "core/UIManager.h"
#include "core/UIType.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ease.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/Tween.h"
#include "profile/PlayerGlobalData.h"
#include "profile/TopBarCtrl.h"

using eng::Node;
using D = PlayerDataMannager;

namespace {
constexpr const char* kCardList = "Content/YaZhuTip/UseCarList/ItemList";
constexpr const char* kModels = "Content/YaZhuTip/BingModleList";

// Gives an empty Ref when the node or its Text is absent, which is why the label code tests Get()
// before it writes.
eng::Ref<eng::Text> TextAt(const eng::Component& c, const char* path) {
    Node* n = c.Find(path);
    return eng::Ref<eng::Text>(n ? n->GetComponent<eng::Text>() : nullptr);
}
}  // namespace

// Paths relative to this node that Awake and Start look up; a child renamed in the layout has to
// change here and in those lookups together.
std::vector<std::string> BingYaZhuaCtrl::RequiredChildPaths() const {
    return {"Content/Clsoe_Button",
            kCardList,
            "Content/BuyButton/PlayBinoNow/TotalBet",
            "Content/YaZhuTip/UseCount/Add",
            "Content/YaZhuTip/UseCount/Reduce",
            "Content/YaZhuTip/UseCount/Count",
            "Content/YaZhuTip/UseCount/MapCount",
            kModels,
            "Content/YaZhuTip/DaJiang/DajiangObj/Text",
            "Content/YaZhuTip/DaJiang/DajiangObj/Tip",
            "Content/DaJiangTip/Content/CloseButton",
            "Content/DaJiangTip/StartPos",
            "Content/YaZhuTip/UnImportant/Title",
            "TopBarAim",
            "Content/BuyButton/BuyPower",
            "Content/BuyButton/PlayBinoNow"};
}

void BingYaZhuaCtrl::Awake() {
    BingoRoundRules::ResetRoundData();

    // Hooks the handler up only if the button was found, and returns the Ref either way. A null
    // method means look up only.
    auto button = [&](const char* path, void (BingYaZhuaCtrl::*m)()) {
        Node* n = Find(path);
        auto* b = n ? n->GetComponent<eng::Button>() : nullptr;
        if (b && m) b->onClick.Add(eng::Action<>::Of(this, m));
        return eng::Ref<eng::Button>(b);
    };
    close_Btn = button("Content/Clsoe_Button", &BingYaZhuaCtrl::CloseDrawUP);
    m_CardList.Reset(Find(kCardList));
    m_TotalBetText = TextAt(*this, "Content/BuyButton/PlayBinoNow/TotalBet");
    // Add and Reduce get no handler yet: InitYaZhuUI attaches it once the opening bet is known, so
    // a press during the initial delay cannot step from an unset bet.
    m_AddBitPreCardBtn = button("Content/YaZhuTip/UseCount/Add", nullptr);
    m_ReduceBitPreCardBtn = button("Content/YaZhuTip/UseCount/Reduce", nullptr);
    m_BitPerCardText = TextAt(*this, "Content/YaZhuTip/UseCount/Count");
    m_MapSprteCount = TextAt(*this, "Content/YaZhuTip/UseCount/MapCount");
    m_BingoModels.Reset(Find(kModels));
    m_DaJiangNumber = TextAt(*this, "Content/YaZhuTip/DaJiang/DajiangObj/Text");
    m_DajiangTip.Reset(Find("Content/DaJiangTip"));
    _dajiangContent.Reset(Find("Content/DaJiangTip/Content"));
    m_Title = TextAt(*this, "Content/YaZhuTip/UnImportant/Title");
    topBarAim.Reset(Find("TopBarAim"));
    button("Content/BuyButton/BuyPower", &BingYaZhuaCtrl::OnClickBuyPower);
    button("Content/BuyButton/PlayBinoNow", &BingYaZhuaCtrl::OnCickStartGame);
    button("Content/YaZhuTip/DaJiang/DajiangObj/Tip", &BingYaZhuaCtrl::OnClickDajiangTip);
    button("Content/DaJiangTip/Content/CloseButton", &BingYaZhuaCtrl::OnClickDaJiangTipClose);

    // The "name" in the level table wins; without it the room's own title stays, and with neither
    // the label is empty.
    if (auto* t = m_Title.Get()) {
        const D::RoomData* room = D::GetRoomData(PlayerGlobalData::gameNowrRoomId());
        t->text = room ? room->title : "";
        if (const eng::Json* row = D::GetGameDataByGameLevel(PlayerGlobalData::gameNowrRoomId()))
            t->text = eng::JsonString(*row, "name", t->text);
    }
    m_PerCardLevel = D::yaZhuLevel();
    GamePlayPosManager::instance()->canUseEscapeBack = true;
}

void BingYaZhuaCtrl::Start() {
    // Subtracting the transformed origin cancels the node's position and leaves the world-space
    // extent of one local unit.
    eng::Vec3 unit = node()->TransformPoint({1, 1, 1}) - node()->TransformPoint({0, 0, 0});
    D::localToWroldRate() = unit;
    // Both positions must be read before the tip is first opened, because opening it moves the
    // body to the start point.
    if (Node* tip = m_DajiangTip.Get()) {
        if (Node* start = tip->Find("StartPos")) _dajiangTipStartPos = start->GetWorldPosition();
        if (Node* body = _dajiangContent.Get()) _dajiangTipEndPos = body->GetWorldPosition();
        tip->SetActive(false);
    }
    GamePlayPosManager::instance()->onAnglePress.Add(eng::Action<>::Of(this, &BingYaZhuaCtrl::CloseDrawUP));
    SchudleManger::instance()->Schudle(eng::Action<>::Of(this, &BingYaZhuaCtrl::InitYaZhuUI), kInitDelay);
    if (auto* bar = node()->GetComponentInChildren<TopBarCtrl>(true)) bar->SettopBarType(TopBarType::Ralto);
}

// Remove is given the same object and method that Start added, so the back key no longer calls
// into this screen once it is gone.
void BingYaZhuaCtrl::OnDestroy() {
    if (auto* pos = GamePlayPosManager::existing())
        pos->onAnglePress.Remove(eng::Action<>::Of(this, &BingYaZhuaCtrl::CloseDrawUP));
}

// Runs once, kInitDelay after Start. The toggle listeners must be in place before the last card
// count is selected below, since that selection reaches OnCardSelect through them.
void BingYaZhuaCtrl::InitYaZhuUI() {
    Node* list = m_CardList.Get();
    if (list) {
        for (std::size_t k = 0; k < list->childCount() && k < 4; ++k) {
            Node* option = list->GetChild(k);
            if (Node* face = option->Find("Select")) {
                face->SetActive(true);
                // A pop to 1.3 and back: the second tween waits 0.2, the length of the first, so
                // the two do not pull on the scale at the same time.
                eng::Tween::Scale(face, 1.3f, 0.2)->SetEase(eng::Ease::OutQuad);
                eng::Tween::Scale(face, 1.0f, 1.0)->SetDelay(0.2);
            }
            if (auto* toggle = option->GetComponent<eng::Toggle>()) {
                int count = static_cast<int>(k) + 1;
                // The listener holds a Ref rather than this, so a toggle that changes after the
                // screen is destroyed does nothing. Switching off is ignored as well; only the
                // newly chosen option sets the count.
                eng::Ref<BingYaZhuaCtrl> self(this);
                toggle->onValueChanged.Add([self, count](bool on) {
                    BingYaZhuaCtrl* c = self.Get();
                    if (!c || !on) return;
                    c->OnCardSelect(count);
                });
            }
        }
    }
    // Clamped because it becomes a child index: a stored 0 selects the first option and a 7 the
    // fourth.
    int last = std::clamp(BingoRoundRules::LastCardCount(), 1, 4);
    initialising_ = true;
    if (list && list->GetChild(static_cast<std::size_t>(last - 1))) {
        if (auto* toggle = list->GetChild(static_cast<std::size_t>(last - 1))->GetComponent<eng::Toggle>()) {
            // A toggle that is already on would see no change from SetIsOn, so the selection is
            // made directly. With no option or no toggle, the branches below do the same, and the
            // card count is set in each case.
            if (toggle->isOn()) OnCardSelect(last);
            toggle->SetIsOn(true);
        } else {
            OnCardSelect(last);
        }
    } else {
        OnCardSelect(last);
    }
    initialising_ = false;
    if (auto* b = m_AddBitPreCardBtn.Get()) b->onClick.Add(eng::Action<>::Of(this, &BingYaZhuaCtrl::OnClickAddPitPerBtn));
    if (auto* b = m_ReduceBitPreCardBtn.Get())
        b->onClick.Add(eng::Action<>::Of(this, &BingYaZhuaCtrl::OnClikcReducePerBtn));
    // The selection above kept whatever bet was stored. Now that the card count is settled, the
    // bet is chosen afresh from the room's steps, the player's diamonds and the last step used,
    // and UpdateUI shows the result.
    BingoRoundRules::SetRoundBet(D::CardCount(), GetPerCardBit());
    ShowJackpot();
    UpdateUI();
}

// Remembers the count for the next visit and keeps the bet per card, so only the total changes.
void BingYaZhuaCtrl::OnCardSelect(int i) {
    D::SetplayerLastCardCount(i);
    BingoRoundRules::SetRoundBet(i, D::PerBitCardCount());
    UpdateUI();
}

// Too few steps are only logged; the list is still passed on to the rules.
int BingYaZhuaCtrl::GetPerCardBit() const {
    if (m_PerCardLevel.size() < 2) eng::Log("bet screen: the room has fewer than two bet steps");
    return BingoRoundRules::GetPerCardBit(m_PerCardLevel, PlayerGlobalData::PlayerDiamonCount(),
                                          PlayerGlobalData::lastYaZhuLevel());
}

// Position of the first step equal to perBit, or -1 if none is: with steps {1, 2, 5}, 5 gives 2
// and 3 gives -1.
int BingYaZhuaCtrl::GetIndexPerCardBit(int perBit) const {
    for (std::size_t i = 0; i < m_PerCardLevel.size(); ++i)
        if (m_PerCardLevel[i] == perBit) return static_cast<int>(i);
    return -1;
}

// Moves one step up for a positive direction, otherwise down. The index is saved only when the bet
// really changes, and GetPerCardBit reads it back when the screen is next opened.
void BingYaZhuaCtrl::StepBet(int direction) {
    int index = -1;
    int bet = BingoRoundRules::StepBetLevel(m_PerCardLevel, D::PerBitCardCount(), direction > 0, &index);
    if (bet == D::PerBitCardCount()) return;  // at the end of the steps: only the click
    PlayerGlobalData::SetlastYaZhuLevel(index);
    BingoRoundRules::SetRoundBet(D::CardCount(), bet);
    UpdateUI();
}

void BingYaZhuaCtrl::OnClickAddPitPerBtn() { StepBet(1); }
void BingYaZhuaCtrl::OnClikcReducePerBtn() { StepBet(-1); }

// The switch to the short form comes at exactly 100000: 99999 is still written through
// GetMonoyString.
std::string BingYaZhuaCtrl::FormatNumber(double number) {
    if (number < 100000) return PlayerGlobalData::GetMonoyString(number, ',', 3);
    return PlayerGlobalData::GetBigNumberString(number, "f2");
}

// Sets the round bet again before any label is filled, so the total is read after the latest card
// count and bet have been applied.
void BingYaZhuaCtrl::UpdateUI() {
    BingoRoundRules::SetRoundBet(D::CardCount(), D::PerBitCardCount());
    if (auto* t = m_TotalBetText.Get()) t->text = PlayerGlobalData::GetMonoyString(D::TatalBetNumber(), ',', 3);
    if (auto* t = m_BitPerCardText.Get()) t->text = PlayerGlobalData::GetMonoyString(D::PerBitCardCount(), ',', 3);
    UpdaeBingoModel();
    ShowMapiteCount();
}

// Finds each model's Number text on first need and keeps it; an entry still empty is looked up
// again next time. Model i shows (i + 1) times the bet, so a bet of 5 gives 5, 10, 15 and 20.
void BingYaZhuaCtrl::UpdaeBingoModel() {
    Node* models = m_BingoModels.Get();
    for (int i = 0; i < 4; ++i) {
        if (!m_BingoModelNumbers[i] && models && models->GetChild(static_cast<std::size_t>(i)))
            if (Node* n = models->GetChild(static_cast<std::size_t>(i))->Find("Number"))
                m_BingoModelNumbers[i].Reset(n->GetComponent<eng::Text>());
        if (auto* t = m_BingoModelNumbers[i].Get()) t->text = FormatNumber((i + 1) * D::PerBitCardCount());
    }
}

// A finished collection shows the full map, such as 9/9 for a size of 9; otherwise the label is
// the number of pieces a round brings.
void BingYaZhuaCtrl::ShowMapiteCount() {
    auto* t = m_MapSprteCount.Get();
    if (!t) return;
    if (D::playerCollectFinishSpriteByRoomID()) {
        int n = BingoRoundRules::MapSize();
        t->text = std::to_string(n) + "/" + std::to_string(n);
        return;
    }
    t->text = std::to_string(BingoRoundRules::MapPiecesPerRound());
}

void BingYaZhuaCtrl::ShowJackpot() {
    if (auto* t = m_DaJiangNumber.Get()) t->text = PlayerGlobalData::GetMonoyString(D::DaJiangNumber(), ',', 3);
}

// Raises the stored jackpot, not just its label, by one step per elapsed tick. The timer restarts
// from zero, so time beyond the tick is dropped and a long frame still adds a single step.
void BingYaZhuaCtrl::Update() {
    m_UpdateJackpot += static_cast<float>(runtime().clock.deltaTime);
    if (m_UpdateJackpot > kJackpotTick) {
        m_UpdateJackpot = 0;
        D::SetDaJiangNumber(D::DaJiangNumber() + D::bigJiangAddPerSecode());
        ShowJackpot();
    }
}

void BingYaZhuaCtrl::CloseDrawUP() {
    // After the stake is paid the round is already opening, so going back must not bring up the
    // lobby over it.
    if (started_) return;
    // The back key reaches every listener; only the screen in front answers it.
    if (UIManager::instance()->IsOpen(&UIType::RaltoYaZhu) && !UIManager::instance()->IsFrontUI(&UIType::RaltoYaZhu))
        return;
    // Never leave the canvas empty: a bet screen opened from a round has no lobby beneath it.
    if (!UIManager::instance()->IsOpen(&UIType::Dating2UI))
        if (auto* modes = IGameModeSwitch::Get()) modes->OpenDating(nullptr);
    // Keep it in front while it plays its close.
    if (Node* self = UIManager::instance()->GetUI(&UIType::RaltoYaZhu)) self->SetAsLastSibling();
    UIManager::instance()->CloseUIAnim(&UIType::RaltoYaZhu, true);
}

void BingYaZhuaCtrl::OnCickStartGame() {
    if (started_) return;  // a second press before the screen has gone would take the stake again
    if (D::PerBitCardCount() <= 0) {
        eng::Log("bet screen: no valid bet for this room");
        return;
    }
    BingoRoundRules::SetRoundBet(D::CardCount(), D::PerBitCardCount());
    // A refused stake leads to the shop with started_ still false, so the player can press start
    // again after buying.
    if (!BingoRoundRules::PayStake()) {
        TopBarCtrl::OpenShop(2);
        return;
    }
    started_ = true;
    // Refreshed after the payment so that the bar is filled from the balance without the stake.
    if (auto* bar = TopBarCtrl::instance()) bar->InitTopBarData();
    // The round opens first and the bet screen and lobby close colseUIUseTime later, so they stay
    // up while it appears.
    if (auto* modes = IGameModeSwitch::Get()) modes->OpenBingoMainGame(nullptr);
    SchudleManger::instance()->Schudle(eng::Action<>::Of(this, &BingYaZhuaCtrl::CloseAfterStart),
                                       D::colseUIUseTime);
    SoundManager::instance()->PlayBingoSound(SoundType::background, true);
    AdsSuperManager::instance()->LoadInterAd();
}

void BingYaZhuaCtrl::CloseAfterStart() {
    UIManager::instance()->Close(&UIType::RaltoYaZhu, true);
    UIManager::instance()->Close(&UIType::Dating2UI, true);
}

void BingYaZhuaCtrl::OnClickBuyPower() { UIManager::instance()->OpenUI(&UIType::RaltoShop); }

void BingYaZhuaCtrl::OnClickDajiangTip() {
    Node* tip = m_DajiangTip.Get();
    Node* body = _dajiangContent.Get();
    if (!tip || !body) return;
    tip->SetActive(true);
    // Size and position are put back first, so each opening grows from the start point wherever
    // the last close or tween left the body.
    body->rect.scale = {0, 0};
    body->SetWorldPosition(_dajiangTipStartPos);
    eng::Tween::Move(body, _dajiangTipEndPos, kTipTime);
    eng::Tween::Scale(body, 1.0f, kTipTime);
}

// Plays the opening in reverse. The node stays active until HideTipLater ends, since hiding it now
// would cut the animation off.
void BingYaZhuaCtrl::OnClickDaJiangTipClose() {
    Node* body = _dajiangContent.Get();
    if (!body) return;
    eng::Tween::Move(body, _dajiangTipStartPos, kTipTime);
    eng::Tween::Scale(body, 0.0f, kTipTime);
    StartRoutine(HideTipLater());
}

eng::Routine BingYaZhuaCtrl::HideTipLater() {
    // The same length as the closing tweens, so the tip is switched off when the body has shrunk
    // to nothing.
    co_await eng::Wait(kTipTime);
    if (Node* tip = m_DajiangTip.Get()) tip->SetActive(false);
}
