/*
 * Runs one round of play, from building the cards to handing over to the next screen. Awake wires
 * the screen up with the back key off; Start builds the cards and sets off a chain of delays:
 * start items, ready overlay, then GameStart, which sets PlayIng and draws the first ball. Update
 * runs the clock only in that state. Time is kept as seconds used against a fixed allowance, so
 * penalties add to m_GameUseTime and bonuses subtract from it. The round ends through DoGameOver
 * or UseHuoJian, or is left early through LeaveToBetScreen.
 */
#include "bingo/BingoGameUiCtrl.h"

#include <algorithm>
#include <cmath>

#include "bingo/BingoGirdNode.h"
#include "bingo/BingoRoundRules.h"
#include "bingo/BingoRoundSound.h"
#include "bingo/BingoToolUiCtrl.h"
#include "bingo/PlayerDataMannager.h"
#include "bingo/RaltoGamePanelCtrl.h"
#include "bingo/RaltoGird.h"
#include "bingo/RaltoReadingUICtrl.h"
#include "bingo/RoundDelay.h"
#include "bingo/SwinpCard.h"
#include "core/CommonTools.h"
#include "core/GamePlayPosManager.h"
#include "core/MessageBoxCtrl.h"
#include "core/ResourceManager.h"
#include "core/UIManager.h"
#include "core/UIType.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "profile/PlayerGlobalData.h"

using eng::Node;
using D = PlayerDataMannager;

namespace {
BingoToolUiCtrl* Hud() { return BingoToolUiCtrl::instance(); }
RaltoReadingUICtrl* Reading() { return RaltoReadingUICtrl::instance(); }
// A ball draw that keeps meeting blocked numbers gives up after this many tries (the numbers are
// blocked only while an icon flies, so a handful of tries always suffices in play).
constexpr int kMaxDrawTries = 1000;
}  // namespace

// While this flag is set GameTimeCalt adds no time, so the clock stands still. Awake clears it, so
// a value left by an earlier round cannot freeze the new one.
bool& BingoGameUiCtrl::inBuyTocketOrBall() { return eng::Runtime::Current().Statics<Statics>().inBuyTocketOrBall; }

BingoGameUiCtrl* BingoGameUiCtrl::instance() { return eng::Runtime::Current().Statics<Statics>().instance.Get(); }

std::vector<std::string> BingoGameUiCtrl::RequiredChildPaths() const {
    return {"GameContent/CardView/CardCotant/Panel", "GameContent/CardView/CardCotant", "GameContent/ChangeCard",
            "GameContent/ChangeCard/Page", "GameContent/NextBall", "UnImprotant/Background", "SwingCard"};
}

// ---------------------------------------------------------------- set-up

void BingoGameUiCtrl::Awake() {
    runtime().Statics<Statics>().instance.Reset(this);
    m_RoundLink = BingoRoundLinks::Install(static_cast<IBingoRound*>(this));
    // What one canvas unit measures in the world, for the cards' cells and the effects' distances.
    const eng::Vec3 a = node()->TransformPoint({0, 0, 0}), b = node()->TransformPoint({1, 1, 1});
    // Transforming two points and subtracting cancels the screen's position and leaves only its
    // scale. The third component repeats the x difference instead of using z.
    D::localToWroldRate() = {b.x - a.x, b.y - a.y, b.x - a.x};

    m_PanelTemp.Reset(Find("GameContent/CardView/CardCotant/Panel"));
    m_PanelContainer.Reset(Find("GameContent/CardView/CardCotant"));
    m_ChangeCardBtn.Reset(Find("GameContent/ChangeCard"));
    m_NetBallBtn.Reset(Find("GameContent/NextBall"));
    if (Node* page = Find("GameContent/ChangeCard/Page")) m_PageNumber.Reset(page->GetComponentInChildren<eng::Text>(true));
    if (Node* bg = Find("UnImprotant/Background")) {
        m_Background.Reset(bg->GetComponent<eng::Image>());
        const std::string path = std::string(D::bgOfGame) + std::to_string(PlayerGlobalData::gameNowrRoomId());
        if (eng::SpritePtr sprite = ResourceManager::instance()->LoadAsset<eng::SpritePtr>("", path))
            if (auto* image = m_Background.Get()) {
                // Drawn at the screen's size all round long: resampled once here rather than every frame.
                const eng::Vec2 size = bg->Size();
                eng::SpritePtr fitted = sprite->ScaledCopy(static_cast<int>(size.x), static_cast<int>(size.y));
                image->sprite = fitted ? fitted : sprite;
                // An opaque picture hides the screen's own backdrop, which then need not be drawn.
                if (auto* backdrop = node()->GetComponent<eng::Image>(); backdrop && image->color.a >= 1)
                    backdrop->enabled = false;
            }
    }
    ChildAwake();
    // Only the copies are to be seen. CreatePanel switches each copy on itself, so the template
    // can stay hidden.
    if (Node* tmpl = m_PanelTemp.Get()) tmpl->SetActive(false);
    if (Node* n = m_NetBallBtn.Get())
        if (auto* b = n->GetComponent<eng::Button>()) b->onClick.Add(eng::Action<>::Of(this, &BingoGameUiCtrl::OnClickNetBallBtn));
    if (Node* n = m_ChangeCardBtn.Get())
        if (auto* b = n->GetComponent<eng::Button>())
            b->onClick.Add(eng::Action<>::Of(this, &BingoGameUiCtrl::OnClickChangeCardBtn));
    auto* group = node()->GetComponent<eng::CanvasGroup>();
    if (!group) group = node()->AddComponent<eng::CanvasGroup>();
    // The fade runs from the current alpha to 1, so the screen has to start at 0.
    group->alpha = 0;
    eng::Tween::Fade(node(), 1, D::openUIUseTime);
    // The back key stays off through the opening and the countdown. OnReadingFish switches it on
    // again, and OnDestroy does so if the round goes earlier.
    GamePlayPosManager::instance()->canUseEscapeBack = false;
    // Counted here, before ShowReading runs, because ShowReading opens the rules box when this
    // count is exactly 1.
    PlayerGlobalData::SetplayerPlayerCurrentlevelTimes(PlayerGlobalData::playerPlayerCurrentlevelTimes() + 1);
    inBuyTocketOrBall() = false;
}

void BingoGameUiCtrl::Start() {
    // Update runs the clock only in PlayIng, so no time is used up until GameStart changes the
    // state.
    D::gameState() = GameState::Init;
    int cards = D::CardCount();
    if (cards < 1 || cards > 4) {
        eng::Log("round screen: card count " + std::to_string(cards) + " is not 1..4; playing 1 card");
        cards = 1;
        // Written back as well, because GameInit reads the shared count again to choose the time
        // allowance.
        D::CardCount() = 1;
    }
    GameInit(cards);
    // Waits for the opening fade to finish, plus a tenth of a second, before the start sequence
    // begins.
    StartRoutine(RoundDelay(D::openUIUseTime + 0.1, [this] { DelayGameStart(); }));
    ChildStart();
}

void BingoGameUiCtrl::ChildStart() {
    // Cards stand in pairs, the first in the left slot; one card alone would leave the right half empty.
    if (m_Panels.size() != 1 || !m_Panels.front()) return;
    if (Node* container = m_PanelContainer.Get()) {
        const eng::Vec3 at = container->GetLocalPosition();
        // The first card's x is negative, so subtracting it moves the container to the right. With
        // the card at -300 and an unscaled container at 0, the container goes to 300 and the card
        // lands at 0.
        container->SetLocalPosition({at.x - m_Panels.front()->node()->GetLocalPosition().x, at.y, at.z});
    }
}

void BingoGameUiCtrl::Update() {
    if (D::gameState() == GameState::PlayIng) {
        GameTimeCalt();
        // Runs after the clock, so it sees this frame's remaining time. It also runs in the frame
        // in which GameTimeCalt ends the round, which lets it stop the last loop.
        PlayeGameTimeLostSound();
    }
    ChildUpdate();
}

void BingoGameUiCtrl::OnDestroy() {
    // A round can be left in its last seconds, and the loops would otherwise have nobody to stop
    // them. Passing true stops a loop, false starts it.
    RoundSound::Loop("last10_1", true);
    RoundSound::Loop("last10_2", true);
    auto& slot = runtime().Statics<Statics>().instance;
    // A round that goes after the next one has opened leaves the back key to that one.
    const bool current = slot.Get() == this || !slot.Get();
    if (GamePlayPosManager* back = GamePlayPosManager::existing()) {
        back->onAnglePress.Remove(eng::Action<>::Of(this, &BingoGameUiCtrl::BackYaZhu));
        // The round switched the back key's default handling off; the screens after it expect it on.
        if (current) back->canUseEscapeBack = true;
    }
    m_RoundLink.Reset();
    if (current) slot.Reset(nullptr);
}

void BingoGameUiCtrl::GameInit(int panelCount) {
    CreatePanel(panelCount);
    // Two cards to a page, rounded up: 1 or 2 cards give 1 page, 3 or 4 give 2.
    m_PanelMaxPage = (panelCount + 1) / 2;
    if (auto* label = m_PageNumber.Get())
        label->text = std::to_string(m_PanelCurrentPage) + "/" + std::to_string(m_PanelMaxPage);
    // The button must stay hidden with a single page. OnClickChangeCardBtn steps back whenever the
    // last page is showing, which from page 1 of 1 would lead to page 0.
    if (Node* btn = m_ChangeCardBtn.Get()) btn->SetActive(m_PanelMaxPage > 1);
    if (!swinpCard) {
        if (Node* swing = Find("SwingCard")) {
            SwinpCard* s = swing->GetComponent<SwinpCard>();
            if (!s) s = swing->AddComponent<SwinpCard>();
            swinpCard.Reset(s);
            s->Init(eng::Action<int>::Of(this, &BingoGameUiCtrl::ReciveFromSwing), m_PanelMaxPage);
        }
    }
    const int cards = std::clamp(D::CardCount(), 1, 4);
    // The table is indexed by card count minus one; the clamp above keeps the index within 0 to 3.
    m_GameCanUseTime = static_cast<float>(D::CardToCanUseTime[static_cast<std::size_t>(cards - 1)]);
    if (BingoToolUiCtrl* hud = Hud()) hud->ShowTime(static_cast<int>(m_GameCanUseTime - m_GameUseTime));
    InitCanuseTools();
}

void BingoGameUiCtrl::CreatePanel(int panelCount) {
    Node* tmpl = m_PanelTemp.Get();
    Node* container = m_PanelContainer.Get();
    if (!tmpl || !container) {
        eng::Log("round screen: no card template; no cards");
        return;
    }
    for (int i = 1; i <= panelCount; ++i) {
        Node* copy = RaltoGird::CopyObject(*tmpl, container);
        if (!copy) continue;
        copy->name = "Panel" + std::to_string(i);
        // Two cards a page side by side; the next page lies one page height further down.
        const int index = i - 1;
        const eng::Vec3 base = tmpl->GetLocalPosition();
        const float dx = std::abs(base.x);
        // Even indexes go left and odd ones right. With a template at x -300, card 3 has index 2,
        // so it stands at -300 and one m_PanelHeight below card 1; card 4 stands beside it at 300.
        copy->SetLocalPosition({index % 2 == 0 ? -dx : dx, base.y - m_PanelHeight * static_cast<float>(index / 2), 0});
        copy->SetActive(true);
        RaltoGamePanelCtrl* panel = copy->GetComponent<RaltoGamePanelCtrl>();
        if (!panel) panel = copy->AddComponent<RaltoGamePanelCtrl>();
        // The callback holds a Ref and checks it on each call, so a card that outlives the round
        // gets false instead of reaching a destroyed object.
        eng::Ref<BingoGameUiCtrl> self(this);
        panel->onSelectNumber = [self](int number) {
            BingoGameUiCtrl* round = self.Get();
            return round && round->OnPanelSelectNumber(number);
        };
        // Ids start at 1 while positions in m_Panels start at 0.
        panel->PanalId = i;
        m_Panels.push_back(panel);
    }
}

// Both delays start now, so they do not add up. The items are placed after 0.2 seconds, and the
// overlay waits for the fly time plus half a second.
void BingoGameUiCtrl::DelayGameStart() {
    StartRoutine(RoundDelay(0.2, [this] { GameStartCreateDiamon(); }));
    StartRoutine(RoundDelay(D::gameStartFlyObjUseTime + 0.5, [this] { ShowReading(); }));
}

void BingoGameUiCtrl::GameStartCreateDiamon() {
    std::vector<RaltoGird*> cards;
    for (RaltoGamePanelCtrl* p : m_Panels)
        if (RaltoGird* g = p->gird()) cards.push_back(g);
    // The hooks below use a position in this list as an index into m_Panels. A panel without a
    // grid would shift the later positions, so no items are placed at all in that case.
    if (cards.size() != m_Panels.size()) return;
    BingoRoundRules::StartItemHooks hooks;
    hooks.centre = [this](int card) { m_Panels[static_cast<std::size_t>(card)]->OprationCenter(); };
    hooks.place = [this](int card, ItemType type) {
        RaltoGamePanelCtrl* panel = m_Panels[static_cast<std::size_t>(card)];
        // Ids 1 and 2 are the cards of the first page, the one showing when the round starts.
        panel->RealCreateSmallTools(type, panel->PanalId < 3);
    };
    m_StartDiamondRolled = BingoRoundRules::GameStartItems(cards, BingoRoundLinks::TouristGuideState(3) == 1, hooks).diamond;
}

void BingoGameUiCtrl::ShowReading() {
    RaltoReadingUICtrl* reading = Reading();
    if (!reading) {
        eng::Log("round screen: no ready overlay; starting at once");
        OnReadingFish();
        return;
    }
    // In the first counted round the rules box comes first, and closing it leads to the countdown
    // through OnReadingFishAfterRules. Returning here keeps the countdown from running behind the
    // box.
    if (PlayerGlobalData::playerPlayerCurrentlevelTimes() == 1 &&
        OpenRulesBox(eng::Action<>::Of(this, &BingoGameUiCtrl::OnReadingFishAfterRules)))
        return;
    reading->ShowReading123(eng::Action<>::Of(this, &BingoGameUiCtrl::OnReadingFish));
}

bool BingoGameUiCtrl::OpenRulesBox(const eng::Action<>& onClosed) {
    const std::string content = std::string("  Reward Way: 5 horizontal,5 vertical, 2 diagonal and the corner.") +
                                "\n\r\n\r" +
                                "  Rules: No bad daub, it\u2019s will cost 3s; when the timer is out,the round is over. " +
                                "\n\r\n\r" + std::string(26, ' ') + "Let\u2019s go bingo! ";
    MessageBoxCtrl::OpenMessageBox(&MessageBoxType::BingoTip, "Speed Bingo", content,
                                   eng::Action<bool>([onClosed](bool) { onClosed(); }), true);
    return true;
}

// Checks for the overlay again, because it may have gone while the box was open. Without one the
// round starts directly, as in ShowReading.
void BingoGameUiCtrl::OnReadingFishAfterRules() {
    if (RaltoReadingUICtrl* reading = Reading())
        reading->ShowReading123(eng::Action<>::Of(this, &BingoGameUiCtrl::OnReadingFish));
    else
        OnReadingFish();
}

void BingoGameUiCtrl::OnReadingFish() {
    // The state check lets only the first countdown end start play; a second one would draw
    // another ball in the middle of the round.
    if (D::gameState() == GameState::Init) GameStart();
    GamePlayPosManager* back = GamePlayPosManager::instance();
    // Once: a second countdown end (a double tap on the rules box) must not leave a second listener that
    // outlives the round.
    const auto listener = eng::Action<>::Of(this, &BingoGameUiCtrl::BackYaZhu);
    back->onAnglePress.Remove(listener);
    back->onAnglePress.Add(listener);
    // The back key works from here on (BackYaZhu acts only while the round is being played).
    back->canUseEscapeBack = true;
}

void BingoGameUiCtrl::GameStart() {
    D::gameState() = GameState::PlayIng;
    m_IsAllowChangePage = true;
    // The state is already PlayIng here, so the first ball is drawn before the clock's first step.
    ChangeTargetNumber();
}

// ---------------------------------------------------------------- play

void BingoGameUiCtrl::GameTimeCalt() {
    // Only used time is counted, and what remains is m_GameCanUseTime minus m_GameUseTime. A
    // purchase in progress adds nothing.
    if (!inBuyTocketOrBall()) m_GameUseTime += static_cast<float>(runtime().clock.deltaTime);
    BingoToolUiCtrl* hud = Hud();
    if (m_GameUseTime < m_GameCanUseTime) {
        if (hud) hud->ShowTime(static_cast<int>(m_GameCanUseTime - m_GameUseTime));
        return;
    }
    if (hud) hud->ShowTime(0);
    // Leaving PlayIng keeps the next Update from counting on and from reaching DoGameOver again.
    D::gameState() = GameState::GameOver;
    DoGameOver(false);
}

// Each flag is true while its sound is still due, so a sound starts once per crossing and not on
// every frame. The ten and five second flags are set again when added time lifts the rest above
// their mark; the fifteen second one is not set again here.
void BingoGameUiCtrl::PlayeGameTimeLostSound() {
    const float r = m_GameCanUseTime - m_GameUseTime;
    if (r < 15 && m_IsPlay15LastSound) {
        m_IsPlay15LastSound = false;
        RoundSound::Play("last15");
    }
    if (r < 10) {
        if (m_IsPlay10LastSound) {
            m_IsPlay10LastSound = false;
            RoundSound::Loop("last10_1", false);
        }
    } else if (!m_IsPlay10LastSound) {
        // Reached when time was added during the loop. With 8 seconds left, AddTime(10, false)
        // makes it 19, so the loop stops and is due again at the next crossing.
        RoundSound::Loop("last10_1", true);
        m_IsPlay10LastSound = true;
    }
    if (r < 5) {
        if (m_IsPlay5LastSound) {
            m_IsPlay5LastSound = false;
            // Below five seconds the second loop takes over from the first, so the two do not
            // sound together.
            RoundSound::Loop("last10_1", true);
            RoundSound::Loop("last10_2", false);
        }
    } else if (!m_IsPlay5LastSound) {
        RoundSound::Loop("last10_2", true);
        m_IsPlay5LastSound = true;
    }
    // The last call of a timed-out round has a rest of zero or less and ends here. Update stops
    // calling this method afterwards, so the loop has to be stopped now.
    if (r < 0.1f) RoundSound::Loop("last10_2", true);
}

void BingoGameUiCtrl::ChangeTargetNumber() {
    currentNumber = GetNextNumber();
    // -1 means that no ball could be drawn; the HUD then keeps showing the previous one.
    if (currentNumber != -1)
        if (BingoToolUiCtrl* hud = Hud()) hud->ShowCurrentNumber(currentNumber, true);
}

bool BingoGameUiCtrl::InCanUse(int number) const {
    return std::find(m_CanUseNumber.begin(), m_CanUseNumber.end(), number) != m_CanUseNumber.end();
}

// Tries the sources in order: a diamond cell's number, a number open on a card, then any number
// left in the pool. The first that gives one wins. A blocked result starts the whole choice again,
// so a retry can also advance the counter in CallNumberInCard.
int BingoGameUiCtrl::GetNextNumber() {
    eng::Random& random = runtime().random;
    for (int tries = 0; tries < kMaxDrawTries; ++tries) {
        // The pool holds the numbers not yet called. Once all 75 are gone it is filled again, so a
        // long round can call a number a second time.
        if (m_CanUseNumber.empty())
            for (int n = 1; n <= 75; ++n) m_CanUseNumber.push_back(n);
        int ball = -1;
        // The floor gives 0 to 3 for values below 0.4, so about four draws in ten try for a
        // diamond while the diamond count is zero.
        if (D::playerGameDiamonCount() == 0 && static_cast<int>(std::floor(random.Value() * 10)) <= 3)
            ball = CallDiamonNumber();
        if (ball < 0) ball = CallNumberInCard();
        if (ball < 0) {
            ball = RandomGetNumber();
            // Only the cards from this random position to the last are checked. With four cards
            // and a start of 2, a number open only on the first two cards is let through.
            const int start = random.Range(0, static_cast<int>(m_Panels.size()));
            // One new draw makes hits on the checked cards rarer but does not rule them out; the
            // second number is kept even if it is open on a card.
            if (IsCallCardNumber(ball, start)) ball = RandomGetNumber();
        }
        if (!cantUseNumbers.empty() &&
            std::find(cantUseNumbers.begin(), cantUseNumbers.end(), ball) != cantUseNumbers.end()) {
            // Another try makes sense only if the pool still holds an unblocked number. When every
            // number left is blocked the loop could not succeed, so it gives up at once.
            bool other = false;
            for (int n : m_CanUseNumber)
                if (std::find(cantUseNumbers.begin(), cantUseNumbers.end(), n) == cantUseNumbers.end()) {
                    other = true;
                    break;
                }
            if (!other) return -1;
            continue;
        }
        // The find always succeeds: the diamond and card sources check the pool through InCanUse,
        // and RandomGetNumber picks from the pool itself, which was filled above if empty.
        m_CanUseNumber.erase(std::find(m_CanUseNumber.begin(), m_CanUseNumber.end(), ball));
        return ball;
    }
    eng::Log("round: no ball could be drawn past the blocked numbers");
    return -1;
}

int BingoGameUiCtrl::CallDiamonNumber() {
    std::vector<BingoGirdNode*> cells = GetNodesByType(ItemType::Diamond);
    if (cells.empty()) return -1;
    // Only the first diamond cell counts. If its number has already been called the result is -1,
    // even when a later diamond cell's number is still in the pool.
    const int number = cells.front()->number;
    return InCanUse(number) ? number : -1;
}

int BingoGameUiCtrl::CallNumberInCard() {
    const int cards = std::clamp(static_cast<int>(m_Panels.size()), 1, 4);
    // Counts the draws that get this far and lets one through per step. With a step of 3 the first
    // two return -1, and the third resets the counter and picks from a card.
    if (++m_ChangeBallNumberCount != m_CallCarNumberStep[static_cast<std::size_t>(cards - 1)]) return -1;
    m_ChangeBallNumberCount = 0;
    return GetNumberInPanel();
}

int BingoGameUiCtrl::GetNumberInPanel() {
    if (m_Panels.empty()) return -1;
    eng::Random& random = runtime().random;
    // The digit 0 to 9 is wrapped to the card count, so the odds are not quite even. With four
    // cards the first two take three digits each (0, 4, 8 and 1, 5, 9) and the others two each.
    const int index = static_cast<int>(random.Value() * 10) % static_cast<int>(m_Panels.size());
    std::vector<int> candidates = GetCanUseNumbers(*m_Panels[static_cast<std::size_t>(index)]);
    if (candidates.empty()) return -1;
    const int n = static_cast<int>(candidates.size());
    // The remainder keeps the index in range should the random value reach 1, which would
    // otherwise give n.
    return candidates[static_cast<std::size_t>(static_cast<int>(random.Value() * static_cast<float>(n)) % n)];
}

// Keeps the card's open numbers that are still in the pool, so the caller cannot pick one already
// called.
std::vector<int> BingoGameUiCtrl::GetCanUseNumbers(RaltoGamePanelCtrl& panel) const {
    std::vector<int> out;
    for (int n : panel.panelDontUseNumbers())
        if (InCanUse(n)) out.push_back(n);
    return out;
}

int BingoGameUiCtrl::RandomGetNumber() {
    const int size = static_cast<int>(m_CanUseNumber.size());
    if (size == 0) return -1;
    return m_CanUseNumber[static_cast<std::size_t>(static_cast<int>(runtime().random.Value() * static_cast<float>(size)) % size)];
}

bool BingoGameUiCtrl::IsCallCardNumber(int number, int fromCard) const {
    for (std::size_t i = static_cast<std::size_t>(std::max(0, fromCard)); i < m_Panels.size(); ++i) {
        const auto& open = m_Panels[i]->panelDontUseNumbers();
        if (std::find(open.begin(), open.end(), number) != open.end()) return true;
    }
    return false;
}

// The result tells the card whether the daub counts. A wrong daub costs time only while the
// current ball is still open on some card; otherwise there is just a sound.
bool BingoGameUiCtrl::OnPanelSelectNumber(int number) {
    if (number == currentNumber) {
        StartRoutine(RoundDelay(0.1, [this] { UpDateToolsCharge(); }));
        // The next ball comes only when at most one card has this number open. If two cards have
        // it the count is 2 and the ball stays, so the other card can be daubed as well.
        if (GetPanelsEquelCurrentNumberCount() <= 1) ChangeTargetNumber();
        return true;
    }
    if (CheckCanChangeNumber()) {
        RoundSound::Play("daub_wrong");
    } else {
        RoundSound::Play("bad_daub");
        m_GameUseTime += kBadDaubSeconds;
        if (BingoToolUiCtrl* hud = Hud()) hud->ShowTimeReduceEffect(static_cast<int>(kBadDaubSeconds));
    }
    return false;
}

void BingoGameUiCtrl::OnClickNetBallBtn() {
    if (D::gameState() != GameState::PlayIng) return;
    // The press itself clicks (every button does); a penalty adds its own sound.
    if (CheckCanChangeNumber()) {
        ChangeTargetNumber();
        return;
    }
    // Asking for the next ball while the current one is open on a card costs time, and the ball
    // stays as it is.
    m_GameUseTime += kBadDaubSeconds;
    if (BingoToolUiCtrl* hud = Hud()) hud->ShowTimeReduceEffect(static_cast<int>(kBadDaubSeconds));
    RoundSound::Play("bad_daub");
}

bool BingoGameUiCtrl::CheckCanChangeNumber() const { return GetPanelsEquelCurrentNumberCount() == 0; }

// Counts cards, not cells: each card adds at most 1.
int BingoGameUiCtrl::GetPanelsEquelCurrentNumberCount() const {
    int n = 0;
    for (RaltoGamePanelCtrl* p : m_Panels) {
        const auto& open = p->panelDontUseNumbers();
        n += std::find(open.begin(), open.end(), currentNumber) != open.end() ? 1 : 0;
    }
    return n;
}

std::vector<BingoGirdNode*> BingoGameUiCtrl::GetNodesByType(ItemType type) {
    std::vector<BingoGirdNode*> out;
    for (RaltoGamePanelCtrl* p : m_Panels) {
        auto cells = p->GetNodesByType(type);
        out.insert(out.end(), cells.begin(), cells.end());
    }
    return out;
}

std::vector<BingoGirdNode*> BingoGameUiCtrl::GetNodesByNumber(int number) {
    std::vector<BingoGirdNode*> out;
    for (RaltoGamePanelCtrl* p : m_Panels) {
        auto cells = p->GetNodesByNumber(number, false);
        out.insert(out.end(), cells.begin(), cells.end());
    }
    return out;
}

// Subtracting from the used time gives time back, one second more than count. With 60 allowed and
// 50.5 used, a count of 10 leaves 39.5 used and 20.5 to go. With isShowReading set, nothing
// changes until the overlay calls back.
void BingoGameUiCtrl::AddTime(int count, bool isShowReading) {
    if (!isShowReading) {
        m_GameUseTime -= static_cast<float>(count + 1);
        if (BingoToolUiCtrl* hud = Hud()) hud->ShowTime(static_cast<int>(RemainingTime()));
        return;
    }
    // Shared by both branches below, so the round resumes in the same way with or without an
    // overlay.
    auto resume = [this, count] {
        if (BingoToolUiCtrl* hud = Hud()) hud->ShowTimeAddEffect(count);
        D::gameState() = GameState::PlayIng;
        // Bought time reopens the round: its next time-out ends it again.
        m_RoundEnded = false;
        m_GameUseTime -= static_cast<float>(count + 1);
        if (BingoToolUiCtrl* hud = Hud()) hud->ShowTime(static_cast<int>(RemainingTime()));
    };
    if (RaltoReadingUICtrl* reading = Reading())
        reading->ShowReadGo(eng::Action<>(resume));
    else
        resume();
}

void BingoGameUiCtrl::BackYaZhu() {
    // The back key leaves only a round being played, as the HUD's back button does.
    if (D::gameState() != GameState::PlayIng) return;
    LeaveToBetScreen(nullptr);
}

void BingoGameUiCtrl::FadeScreen(Node* n, float alpha, float seconds) {
    if (n) eng::Tween::Fade(n, alpha, seconds);
}

void BingoGameUiCtrl::LeaveToBetScreen(Node* fade) {
    // Leaving takes a while to fade, and a second press in that time must not open the screens or
    // schedule the closing again. ColoseGameUI shares the flag, so whichever starts first wins.
    if (m_Closing) return;
    m_Closing = true;
    FadeScreen(node(), D::UICloseAlpha, D::colseUIUseTime);
    UIManager* ui = UIManager::instance();
    // A round opened in the second it fades is a new round.
    ui->MarkLeaving(node());
    // The lobby first, so that closing the bet screen later leaves the player somewhere.
    ui->OpenUI(&UIType::Dating2UI);
    // Held as a Ref because the node may be gone by the time the bet screen has opened.
    eng::Ref<Node> fadeRef(fade);
    ui->OpenUI(&UIType::RaltoYaZhu, eng::Action<Node*>([this, fadeRef](Node*) {
                   if (Node* f = fadeRef.Get()) FadeScreen(f, D::UICloseAlpha, D::colseUIUseTime);
               }));
    StartRoutine(RoundDelay(D::colseUIUseTime, [this] { CloseOwnScreen(); }));
}

// Follows the same steps as LeaveToBetScreen, but the caller chooses the screen that opens over
// the lobby.
void BingoGameUiCtrl::ColoseGameUI(const GameAsset& openUIType) {
    if (m_Closing) return;
    m_Closing = true;
    eng::Log("ColoseGameUI");
    FadeScreen(node(), D::UICloseAlpha, D::colseUIUseTime);
    UIManager* ui = UIManager::instance();
    ui->MarkLeaving(node());
    ui->OpenUI(&UIType::Dating2UI);
    ui->OpenUI(&openUIType);
    StartRoutine(RoundDelay(D::colseUIUseTime, [this] { CloseOwnScreen(); }));
}

void BingoGameUiCtrl::CloseUI() { CloseOwnScreen(); }

void BingoGameUiCtrl::CloseOwnScreen() {
    UIManager* ui = UIManager::instance();
    // The screen does not store which asset it was opened from, so it looks for the entry whose
    // open node is its own and closes it through the manager. If none matches, the node is
    // destroyed directly.
    for (const auto& [name, asset] : UIType::All())
        if (ui->GetUI(asset) == node()) {
            ui->Close(asset);
            return;
        }
    eng::Destroy(node());
}

void BingoGameUiCtrl::ShowAndHidenNextBallButton(bool IsShow) {
    if (Node* btn = m_NetBallBtn.Get()) btn->SetActive(IsShow);
}

// ---------------------------------------------------------------- power-ups

void BingoGameUiCtrl::InitCanuseTools() {
    D::SaveToolsData();
    m_CurrentUseToolsType = GetRandCanUseType();
    BingoToolUiCtrl* hud = Hud();
    if (m_CurrentUseToolsType != ItemType::None) {
        if (hud) hud->ChangeToolsIcon(m_CurrentUseToolsType);
        m_NowClickTimes = 0;
    } else {
        if (hud) hud->ShowNoPower();
        // A negative count switches charging off: UpDateToolsCharge returns at once while no
        // power-up is available.
        m_NowClickTimes = -1;
    }
}

ItemType BingoGameUiCtrl::GetRandCanUseType() {
    m_CanUseTools.clear();
    for (const auto& [key, count] : D::allToolsData()) {
        const ItemType type = D::ToolsKeyToType(key);
        // Each stocked entry goes in once whatever its count, so the choice is not weighted by how
        // many are held.
        if (type != ItemType::None && count > 0) m_CanUseTools.push_back(type);
    }
    if (m_CanUseTools.empty()) return ItemType::None;
    return m_CanUseTools[static_cast<std::size_t>(runtime().random.Range(0, static_cast<int>(m_CanUseTools.size())))];
}

// Daubs one to three fill the bar to 1/3, 2/3 and full, and the third uses the power-up. The
// fourth picks a new one and sets the count to 0, so it does not itself charge the next.
void BingoGameUiCtrl::UpDateToolsCharge() {
    if (m_NowClickTimes < 0) return;
    ++m_NowClickTimes;
    if (m_NowClickTimes <= 3)
        if (BingoToolUiCtrl* hud = Hud()) hud->ShowPowerCharge(static_cast<float>(m_NowClickTimes) / 3.0f);
    if (m_NowClickTimes == 3) GameUseTool();
    if (m_NowClickTimes == 4) InitCanuseTools();
}

void BingoGameUiCtrl::GameUseTool() {
    RoundSound::Play("powerup_use");
    const ItemType type = m_CurrentUseToolsType;
    switch (type) {
        case ItemType::AutoSelect1: AutoSelect(1); break;
        case ItemType::AutoSelect2: AutoSelect(2); break;
        case ItemType::AutoSelect3: AutoSelect(3); break;
        case ItemType::AutoSelect4: AutoSelect(4); break;
        default: {
            if (m_Panels.empty()) return;
            RaltoGamePanelCtrl* panel =
                m_Panels[static_cast<std::size_t>(runtime().random.Range(0, static_cast<int>(m_Panels.size())))];
            // When the card reports that the tool was not used, returning here skips the deduction
            // below, so the stock is unchanged.
            if (!panel->UseTools(type, nullptr, panel->IsShown())) return;
            break;
        }
    }
    D::ChangeToolsCount(type, -1, true);
}

void BingoGameUiCtrl::AutoSelect(int count) {
    // The loop below ends only by counting picks, so with no cards it would never finish.
    if (m_Panels.empty() || count <= 0) return;
    int started = 0;
    while (started < count) {
        // Every pass takes a fresh random order, so the picks are dealt round the cards and the
        // count can end in the middle of a pass.
        std::vector<RaltoGamePanelCtrl*> order = CommonTools::GetRandomConfuseList(m_Panels, 0);
        for (RaltoGamePanelCtrl* p : order) {
            p->AutoDeleaySelect(1, nullptr, p->IsShown());
            if (++started == count) break;
        }
    }
}

// ---------------------------------------------------------------- the round's end

void BingoGameUiCtrl::UpDateAllBingoCount() {
    std::vector<RaltoGird*> cards;
    std::vector<int> free;
    for (RaltoGamePanelCtrl* p : m_Panels)
        if (RaltoGird* g = p->gird()) {
            cards.push_back(g);
            // Both lists grow together, so entry i of each belongs to the same card. A panel
            // without a grid is left out of both.
            free.push_back(p->useBingoToolsCount());
        }
    BingoRoundRules::CountRoundBingos(cards, free);
}

void BingoGameUiCtrl::DoGameOver(bool isDirctToGameSumary) {
    // A round ends once: a full card after the clock ran out, or a rocket's line completing a card,
    // must not run a second game-over sequence (and a second summary).
    if (m_RoundEnded) return;
    m_RoundEnded = true;
    // The bingos are counted before the overlay or the summary is opened, so the totals are up to
    // date by then.
    UpDateAllBingoCount();
    RoundSound::Play("round_over");
    if (RaltoReadingUICtrl* reading = Reading())
        reading->DoGameOver(isDirctToGameSumary);
    else
        ColoseGameUI(UIType::RaltoSumary);
}

void BingoGameUiCtrl::UseHuoJian() {
    RoundSound::Play("rocket");
    // Set before the rockets run, because a line they complete could otherwise set off DoGameOver
    // alongside the ending scheduled below.
    m_RoundEnded = true;
    for (RaltoGamePanelCtrl* p : m_Panels) p->UseHuoJian(p->IsShown());
    // The count waits five seconds so that it takes in what the rockets changed on the cards.
    StartRoutine(RoundDelay(5.0, [this] {
        UpDateAllBingoCount();
        // The bought rocket has been counted: the clock may run again (it is over anyway here).
        inBuyTocketOrBall() = false;
        ColoseGameUI(UIType::RaltoSumary);
    }));
}

// ---------------------------------------------------------------- pages

int BingoGameUiCtrl::GetPanelMax() const {
    // The result is one past the last card index of the page. With three cards, page 1 gives 2,
    // and page 2 gives 4 less 1, which is 3.
    int max = 2 * m_PanelCurrentPage;
    if (m_PanelCurrentPage == m_PanelMaxPage && m_Panels.size() % 2 == 1) --max;
    return max;
}

bool BingoGameUiCtrl::IsPanelShown(int index) const {
    // Indexes start at 0: page 1 covers 0 and 1, page 2 covers 2 and 3.
    return index >= 2 * m_PanelCurrentPage - 2 && index < GetPanelMax();
}

void BingoGameUiCtrl::OnClickChangeCardBtn() {
    if (!m_IsAllowChangePage) return;
    Node* container = m_PanelContainer.Get();
    if (!container) return;
    eng::Vec3 p = container->GetLocalPosition();
    // One button serves both directions: from the last page it goes back, otherwise forward. Later
    // pages lie further down, so going forward raises the container.
    if (m_PanelCurrentPage == m_PanelMaxPage) {
        --m_PanelCurrentPage;
        p.y -= m_PanelHeight;
    } else {
        ++m_PanelCurrentPage;
        p.y += m_PanelHeight;
    }
    eng::Tween::LocalMove(container, p, 0.3)->SetEase(eng::Ease::OutCubic);
    // Locks paging until ReBuildPanelGirdPos unlocks it. A press during the move would compute its
    // target from a position halfway there.
    m_IsAllowChangePage = false;
    if (auto* label = m_PageNumber.Get())
        label->text = std::to_string(m_PanelCurrentPage) + "/" + std::to_string(m_PanelMaxPage);
    ReBuildPanelGirdPos(0.4f);
}

void BingoGameUiCtrl::ReciveFromSwing(int dir) {
    RoundSound::Play("click");
    if (!m_IsAllowChangePage) return;
    const int target = std::clamp(m_PanelCurrentPage + dir, 1, m_PanelMaxPage);
    // At the first or last page the clamp gives back the current page, so a swipe past the end
    // moves nothing.
    if (target == m_PanelCurrentPage) return;
    Node* container = m_PanelContainer.Get();
    if (!container) return;
    eng::Vec3 p = container->GetLocalPosition();
    // Only the sign of dir matters here and the move is one page height, so dir has to be a single
    // step for page number and position to agree.
    p.y += dir > 0 ? m_PanelHeight : -m_PanelHeight;
    m_PanelCurrentPage = target;
    eng::Tween::LocalMove(container, p, 0.3)->SetEase(eng::Ease::OutCubic);
    m_IsAllowChangePage = false;
    if (auto* label = m_PageNumber.Get())
        label->text = std::to_string(m_PanelCurrentPage) + "/" + std::to_string(m_PanelMaxPage);
    // The 0.4 second delay outlasts the 0.3 second move, so the cards are rebuilt once the
    // container is at rest.
    ReBuildPanelGirdPos(0.4f);
}

void BingoGameUiCtrl::ReBuildPanelGirdPos(float delay) {
    StartRoutine(RoundDelay(delay, [this] {
        for (RaltoGamePanelCtrl* p : m_Panels) p->ReBuildGrid();
        // Unlocks paging only after every card has been rebuilt. Each page change has to end here,
        // or the pages would stay locked.
        m_IsAllowChangePage = true;
    }));
}
