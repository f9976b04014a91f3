/*
 * Runs one bingo card: it deals numbers into a grid, daubs cells by click, called number or
 * power-up, and turns completed lines into badges, effects and the end of the round. Clicks,
 * automatic daubs and the rocket all lead to CheckBingoAndDoThing, which compares completed lines
 * plus free-bingo items with the total reached before, so a cell must be daubed before that check.
 * Delayed steps find their targets again through refs or the grid's generation, since cells and
 * icons may be gone by then.
 */
#include "bingo/RaltoGamePanelCtrl.h"

#include <algorithm>
#include <cmath>

#include "bingo/BingoGameUiCtrl.h"
#include "bingo/BingoGirdNode.h"
#include "bingo/BingoPatterns.h"
#include "bingo/BingoRoundRules.h"
#include "bingo/BingoRoundSound.h"
#include "bingo/BingoToolUiCtrl.h"
#include "bingo/PlayerDataMannager.h"
#include "bingo/RaltoReadingUICtrl.h"
#include "bingo/RoundDelay.h"
#include "core/CommonTools.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiJson.h"

using eng::Node;
using D = PlayerDataMannager;

namespace {
// An item's icon is tinted as a whole, its picture and its mark together, over their own colours.
eng::CanvasGroup* IconTint(Node* icon) {
    if (!icon) return nullptr;
    auto* group = icon->GetComponent<eng::CanvasGroup>();
    return group ? group : icon->AddComponent<eng::CanvasGroup>();
}
void TintIcon(Node* icon, eng::Color c) {
    if (auto* g = IconTint(icon)) g->tint = c;
}
void FadeIconTint(Node* icon, eng::Color to, double seconds) {
    eng::CanvasGroup* group = IconTint(icon);
    if (!group) return;
    // The fade starts from the tint found now, so a caller that wants a given start colour sets it
    // with TintIcon first. The ref covers an icon destroyed before the fade ends.
    const eng::Color from = group->tint;
    eng::Ref<eng::CanvasGroup> ref(group);
    eng::Tween::Value(icon, 0, 1, seconds, eng::Action<float>([ref, from, to](float t) {
                          if (auto* g = ref.Get()) g->tint = eng::Lerp(from, to, t);
                      }));
}
}  // namespace

void RaltoGamePanelCtrl::Awake() {
    if (Node* grid = Find("Grid")) {
        m_GirdRect.Reset(grid);
        RaltoGird* g = grid->GetComponent<RaltoGird>();
        if (!g) g = grid->AddComponent<RaltoGird>();
        m_Gird.Reset(g);
        g->mPanelCtrl = this;
        g->onClickRaltoGird = eng::Action<RaltoGamePanelCtrl*, int, int>::Of(this, &RaltoGamePanelCtrl::OnClickGrid);
    }
    m_BingoTipsParent.Reset(Find("Buttons"));
}

void RaltoGamePanelCtrl::Start() {
    ShowBingoTip(0);
    StartRoutine(RoundDelay(0.1, [this] { InitGame(); }));
}

std::vector<BingoGirdNode>& RaltoGamePanelCtrl::Cells() {
    RaltoGird* g = m_Gird.Get();
    return g ? g->allNewGirdNodes() : m_NoCells;
}

const std::vector<RaltoGird::CellLine>& RaltoGamePanelCtrl::bingoShape() {
    // Fetched once and kept. While there is no grid the list stays empty, so the next call asks
    // again.
    if (m_BingoShape.empty())
        if (RaltoGird* g = m_Gird.Get()) m_BingoShape = g->GetBingoShape();
    return m_BingoShape;
}

void RaltoGamePanelCtrl::InitGame() {
    RaltoGird* g = m_Gird.Get();
    if (!g) return;
    // Cells must exist before numbers are written into them, and the deal must precede
    // InitGridNumber, which takes it.
    g->InitGird(6, 6);
    CreateUseNumbers();
    g->InitGridNumber(m_PanelNumber);
}

void RaltoGamePanelCtrl::CreateUseNumbers() {
    RaltoGird::DealNumbers(m_PanelNumber);
    // Starts as a copy of the deal and shrinks as cells are daubed; m_PanelNumber stays whole for
    // GetNumber.
    m_PanelDontUseNumbers = m_PanelNumber;
}

int RaltoGamePanelCtrl::GetNumber(int h, int v) const {
    // Five numbers per h: h 2, v 3 is index 3 + 2 * 5 = 13. A negative sum wraps to a huge value,
    // but nothing is read before the test below.
    const std::size_t i = static_cast<std::size_t>(v + h * 5);
    if (h < 0 || v < 0 || i >= m_PanelNumber.size()) return -1;
    return m_PanelNumber[i];
}

void RaltoGamePanelCtrl::RemoveDontUseNumber(int number) {
    auto it = std::find(m_PanelDontUseNumbers.begin(), m_PanelDontUseNumbers.end(), number);
    if (it != m_PanelDontUseNumbers.end()) m_PanelDontUseNumbers.erase(it);
}

bool RaltoGamePanelCtrl::IsShown() const {
    BingoGameUiCtrl* round = BingoGameUiCtrl::instance();
    const int page = round ? round->m_PanelCurrentPage : 1;
    // Two cards share a page: page 1 shows ids 1 and 2, page 2 shows 3 and 4.
    return PanalId == 2 * page - 1 || PanalId == 2 * page;
}

// ---------------------------------------------------------------- start of round

void RaltoGamePanelCtrl::OprationCenter() {
    RaltoGird* g = m_Gird.Get();
    BingoGirdNode* centre = g ? BingoRoundRules::FreeCentre(*g) : nullptr;
    if (!centre) return;
    RemoveDontUseNumber(centre->number);
    // Ids from 3 up are daubed without the flight, the same border CreateSmallTools uses for its
    // items.
    if (PanalId >= 3) {
        centre->SetNodeSelectd(true, true, true);
        return;
    }
    centre->SetNodeSelectd(false, true, true);
    BingoToolUiCtrl* hud = BingoToolUiCtrl::instance();
    Node* from = hud ? hud->moveSelecdStartPos.Get() : nullptr;
    centre->ShowSelectMoveAnimation(from ? from->GetWorldPosition() : centre->pos, D::gameStartFlyObjUseTime);
}

void RaltoGamePanelCtrl::CreateSmallTools() {
    eng::Random& random = runtime().random;
    const int coins = BingoRoundRules::SmallToolsCount(random);
    for (int i = 0; i < coins; ++i) RealCreateSmallTools(ItemType::Coin, PanalId < 3);
    const int xp = BingoRoundRules::SmallToolsCount(random);
    for (int i = 0; i < xp; ++i) RealCreateSmallTools(ItemType::Xp, PanalId < 3);
}

void RaltoGamePanelCtrl::RealCreateSmallTools(ItemType type, bool isShowAnimation) {
    BingoGirdNode* cell = GetUnSelecAndUNUseGridNode();
    if (!cell) return;
    Node* icon = cell->SetNodeItemType(type, true);
    if (!icon) return;
    if (!isShowAnimation) {
        TintIcon(icon, D::ToolsOnGirdColor);
        return;
    }
    Node* grid = m_GirdRect.Get();
    // The icon drops from one cell above its place: in a grid 500 high it starts at y 100 and
    // reaches 0 in one second.
    const float cellHeight = grid ? grid->Size().y / 5 : 0;
    icon->SetLocalPosition({0, cellHeight, 0});
    TintIcon(icon, {1, 1, 1, 1});
    eng::Tween::LocalMove(icon, {0, 0, 0}, 1.0);
    FadeIconTint(icon, D::ToolsOnGirdColor, 1.0);
}

BingoGirdNode* RaltoGamePanelCtrl::GetUnSelecAndUNUseGridNode() {
    RaltoGird* g = m_Gird.Get();
    return g ? BingoRoundRules::FreeItemCell(*g, runtime().random) : nullptr;
}

// ---------------------------------------------------------------- daubing

void RaltoGamePanelCtrl::OnClickGrid(RaltoGamePanelCtrl*, int hori, int vert) {
    // Clicks count only during play and while ShowBingoEffect has not locked the card. Automatic
    // daubs do not pass through this test.
    if (D::gameState() != GameState::PlayIng || !m_PanelCanOpretion) return;
    const int number = GetNumber(hori, vert);
    if (!onSelectNumber) return;
    RaltoGird* g = m_Gird.Get();
    BingoGirdNode* cell = g ? g->GetNode(hori, vert) : nullptr;
    if (!cell) return;
    if (!onSelectNumber(number)) {
        if (Node* item = cell->girdItem.Get())
            if (Node* text = item->Find("Text")) eng::Tween::ShakeRotation(text, 0.5, 10);
        return;
    }
    cell->PlaySoundByType();
    // The cell must be marked before the check below looks for completed lines. It is passed along
    // so that a free-bingo item on it is counted.
    g->SetGridSelecd(hori, vert);
    RemoveDontUseNumber(number);
    if (BingoToolUiCtrl* hud = BingoToolUiCtrl::instance()) hud->ShowBunsAddCoinEffect(50);
    CheckBingoAndDoThing(nullptr, cell);
}

std::vector<RaltoGird::CellLine> RaltoGamePanelCtrl::GetBingShapeByState(ItemState state) {
    return BingoPatterns::GetBingShapeByState(bingoShape(), state);
}

void RaltoGamePanelCtrl::CheckBingoAndDoThing(RaltoGird*, BingoGirdNode* nowSelectNode) {
    const std::vector<RaltoGird::CellLine> complete = GetBingShapeByState(ItemState::Selected);
    const int old = m_BingoCount;
    // Read before the loop at the end replaces item types. The rocket passes no cell, because it
    // has already counted the items on its line.
    if (nowSelectNode && nowSelectNode->itemType == ItemType::Bingo) ++m_UseBingoToolCount;
    const int count = static_cast<int>(complete.size()) + m_UseBingoToolCount;
    // Only a higher total goes on, so a daub that completes nothing repeats no effect.
    if (count == 0 || count <= old) return;
    m_BingoCount = count;
    ShowBingoEffect(count, old < 4);
    // Free-bingo items raise the badge but do not help to end the round: one line short of
    // kLineCount plus one item is not enough here.
    if (count - m_UseBingoToolCount >= BingoPatterns::kLineCount) {
        D::gameState() = GameState::GameOver;
        if (BingoGameUiCtrl* round = BingoGameUiCtrl::instance()) round->DoGameOver(true);
        D::UserIsGetBigJiangDiao() = true;
    }
    for (const auto& line : complete)
        for (BingoGirdNode* cell : line)
            if (cell && cell->itemType != ItemType::BingoEffect) cell->SetNodeItemType(ItemType::BingoEffect, true);
}

void RaltoGamePanelCtrl::ShowBingoEffect(int bingoCount, bool needShowBigEffect) {
    // A jump from 3 to 5 is big: badge 4 and sound bingo4, so the step over 4 still shows. From 4
    // to 5 is not: the badge stays, the sound is bingo1 and no effect appears.
    const bool big = needShowBigEffect && bingoCount > 4;
    const int badge = big ? 4 : bingoCount;
    const int sound = big ? 4 : (bingoCount < 5 ? bingoCount : 1);
    const int effect = bingoCount - m_UseBingoToolCount >= BingoPatterns::kLineCount ? 5 : badge;
    if (badge <= 4) ShowBingoTip(badge);
    // Only a card on the current page shows the effect and ignores clicks for two seconds. The
    // sound below plays for hidden cards too.
    if (IsShown() && (bingoCount <= 4 || big)) {
        if (BingoToolUiCtrl* hud = BingoToolUiCtrl::instance()) hud->ShowBingoEffect(node()->GetWorldPosition(), effect);
        m_PanelCanOpretion = false;
        StartRoutine(RoundDelay(2.0, [this] { m_PanelCanOpretion = true; }));
    }
    RoundSound::Play("bingo" + std::to_string(sound));
}

void RaltoGamePanelCtrl::ShowBingoTip(int index) {
    Node* parent = m_BingoTipsParent.Get();
    if (!parent || index < 0 || static_cast<std::size_t>(index) >= parent->childCount()) return;
    m_ShownBadge = index;
    for (std::size_t i = 0; i < parent->childCount(); ++i) parent->GetChild(i)->SetActive(static_cast<int>(i) == index);
}

// ---------------------------------------------------------------- power-ups

bool RaltoGamePanelCtrl::UseTools(ItemType type, BingoGirdNode* cell, bool isShowAnimation) {
    if (!cell) cell = GetUnSelecAndUNUseGridNode();
    if (!cell) return false;
    // No icon is placed in this case: AutoDeleaySelect daubs the cell right after the call.
    if (type == ItemType::AutoSelect1 && !isShowAnimation) return true;
    BingoGameUiCtrl* round = BingoGameUiCtrl::instance();
    const int number = cell->number;
    bool added = false;
    // The number is held in cantUseNumbers while the icon flies. If it was listed already, added
    // stays false and release leaves the entry to whoever put it there.
    if (round && std::find(round->cantUseNumbers.begin(), round->cantUseNumbers.end(), number) ==
                     round->cantUseNumbers.end()) {
        round->cantUseNumbers.push_back(number);
        added = true;
    }
    // The round may be gone when the icon lands, so release goes through a ref and searches the
    // list afresh.
    eng::Ref<BingoGameUiCtrl> roundRef(round);
    auto release = [roundRef, number, added] {
        if (!added) return;
        if (BingoGameUiCtrl* r = roundRef.Get()) {
            auto& list = r->cantUseNumbers;
            if (auto it = std::find(list.begin(), list.end(), number); it != list.end()) list.erase(it);
        }
    };
    Node* icon = cell->SetNodeItemType(type, true);
    Node* cellObj = cell->girdItem.Get();
    if (!isShowAnimation || !icon || !cellObj) {
        TintIcon(icon, D::ToolsOnGirdColor);
        release();
        return true;
    }
    // The icon flies from the power meter to the cell above everything else on the screen.
    BingoToolUiCtrl* hud = BingoToolUiCtrl::instance();
    Node* screen = round ? round->node() : nullptr;
    if (Node* lift = screen ? screen->parent() : nullptr) icon->SetParent(lift, true);
    icon->SetAsLastSibling();
    if (Node* from = hud ? hud->powerIcon() : nullptr) icon->SetWorldPosition(from->GetWorldPosition());
    // The routine below waits the same 1.0 seconds before it puts the icon into the cell, so
    // change both times together.
    eng::Tween::Move(icon, cellObj->GetWorldPosition(), 1.0);
    eng::Ref<Node> iconRef(icon), cellRef(cellObj);
    StartRoutine(RoundDelay(1.0, [this, iconRef, cellRef, type, release] {
        Node* ic = iconRef.Get();
        if (ic) {
            if (Node* c = cellRef.Get()) {
                ic->SetParent(c, false);
                ic->SetAsFirstSibling();
                ic->SetLocalPosition({0, 0, 0});
            }
            TintIcon(ic, D::ToolsOnGirdColor);
            if (type == ItemType::AutoSelect1)
                StartRoutine(RoundDelay(0.2, [iconRef] {
                    if (Node* n = iconRef.Get()) eng::Destroy(n);
                }));
        }
        release();
    }));
    return true;
}

void RaltoGamePanelCtrl::AutoDeleaySelect(float deleay, BingoGirdNode* cell, bool isShowAnimation) {
    RaltoGird* g = m_Gird.Get();
    // The cell is remembered by its indices and the grid's generation, not by pointer: if the
    // generation changes during the delay, the routine stops. With -1 the target is chosen when
    // the delay ends.
    const int h = cell ? cell->hori : -1, v = cell ? cell->vert : -1;
    const std::uint32_t deal = g ? g->cellGeneration() : 0;
    StartRoutine(RoundDelay(deleay, [this, h, v, deal, isShowAnimation] {
        RaltoGird* grid = m_Gird.Get();
        if (!grid || grid->cellGeneration() != deal) return;
        BingoGirdNode* target = h >= 0 ? grid->GetNode(h, v) : nullptr;
        if (!target) {
            std::vector<BingoGirdNode*> candidates = GetAllUnSelectGridNodes();
            if (candidates.empty()) return;
            // With five or more open cells, the first in the reordered list that would not
            // complete a line is taken. With fewer, or when all would, any open cell may be drawn.
            if (candidates.size() >= 5) {
                CommonTools::RandomConfuseList(candidates, 0);
                for (BingoGirdNode* c : candidates)
                    if (!CheckNodeIsBingoKey(c)) {
                        target = c;
                        break;
                    }
            }
            if (!target)
                target = candidates[static_cast<std::size_t>(runtime().random.Range(0, static_cast<int>(candidates.size())))];
        }
        target->SetNodeSelectd(false, false, false);
        UseTools(ItemType::AutoSelect1, target, isShowAnimation);
        const int th = target->hori, tv = target->vert;
        if (!isShowAnimation) {
            AutoSelectNode(target, false);
        } else {
            // Waits as long as the icon's flight in UseTools, so the daub comes as it lands. The
            // generation may have changed again meanwhile.
            StartRoutine(RoundDelay(1.0, [this, th, tv, deal] {
                RaltoGird* gr = m_Gird.Get();
                if (gr && gr->cellGeneration() == deal) AutoSelectNode(gr->GetNode(th, tv), true);
            }));
        }
    }));
}

bool RaltoGamePanelCtrl::CheckNodeIsBingoKey(BingoGirdNode* cell) {
    if (!cell) return false;
    for (const auto& line : bingoShape()) {
        if (std::find(line.begin(), line.end(), cell) == line.end()) continue;
        // Counts the line's open cells, this one included. With four of five daubed the count is
        // 1, so this cell would complete the line; 2 moves on to the next line.
        int open = 0;
        for (BingoGirdNode* c : line) open += c && c->itemState == ItemState::UnSelected ? 1 : 0;
        if (open <= 1) return true;
    }
    return false;
}

void RaltoGamePanelCtrl::AutoSelectNode(BingoGirdNode* cell, bool isShowAnimation) {
    if (!cell) cell = GetUnSelectGridNode();
    if (!cell) return;
    cell->SetNodeSelectd(true, true, isShowAnimation);
    RemoveDontUseNumber(cell->number);
    CheckBingoAndDoThing(nullptr, cell);
}

void RaltoGamePanelCtrl::AutoSelectBallByNumber(int number) {
    std::vector<BingoGirdNode*> cells = GetNodesByNumber(number, false);
    // The matches are collected before the first daub changes any state. The tool charge is
    // updated for each cell, the coin effect shown once per call.
    for (BingoGirdNode* cell : cells) {
        AutoSelectNode(cell, true);
        if (BingoGameUiCtrl* round = BingoGameUiCtrl::instance()) round->UpDateToolsCharge();
    }
    if (!cells.empty())
        if (BingoToolUiCtrl* hud = BingoToolUiCtrl::instance()) hud->ShowBunsAddCoinEffect(50);
}

// ---------------------------------------------------------------- queries

BingoGirdNode* RaltoGamePanelCtrl::GetUnSelectGridNode() {
    std::vector<BingoGirdNode*> open = GetAllUnSelectGridNodes();
    if (open.empty()) return nullptr;
    return open[static_cast<std::size_t>(runtime().random.Range(0, static_cast<int>(open.size())))];
}

std::vector<BingoGirdNode*> RaltoGamePanelCtrl::GetAllUnSelectGridNodes() {
    std::vector<BingoGirdNode*> out;
    // The pointers lead into the grid's own cell list, so they must not be kept across a rebuild
    // of it.
    for (auto& cell : Cells())
        if (cell.itemState == ItemState::UnSelected) out.push_back(&cell);
    return out;
}

std::vector<BingoGirdNode*> RaltoGamePanelCtrl::GetNodesByType(ItemType type) {
    std::vector<BingoGirdNode*> out;
    for (auto& cell : Cells())
        if (cell.itemType == type) out.push_back(&cell);
    return out;
}

std::vector<BingoGirdNode*> RaltoGamePanelCtrl::GetNodesByNumber(int number, bool inclueSeleced) {
    std::vector<BingoGirdNode*> out;
    for (auto& cell : Cells())
        if (cell.number == number && (inclueSeleced || cell.itemState == ItemState::UnSelected)) out.push_back(&cell);
    return out;
}

void RaltoGamePanelCtrl::ReBuildGrid() {
    if (RaltoGird* g = m_Gird.Get()) g->ReInitGird();
}

// ---------------------------------------------------------------- rocket

void RaltoGamePanelCtrl::UseHuoJian(bool isShowAnimation) {
    std::vector<RaltoGird::CellLine> incomplete = GetBingShapeByState(ItemState::UnSelected);
    if (incomplete.empty()) return;
    // The counts stay in the cells after a rocket, so old ones are cleared first.
    for (auto& cell : Cells()) cell.useTimesForBingoShape = 0;
    for (const auto& line : incomplete)
        for (BingoGirdNode* c : line)
            if (c && c->itemState == ItemState::UnSelected) ++c->useTimesForBingoShape;
    const RaltoGird::CellLine* chosen = nullptr;
    // The lowest sum wins, which favours lines with few open cells that few other lines share. One
    // open cell on two incomplete lines scores 2; two open cells on one and two lines score 3, so
    // the first is chosen. A tie keeps the earlier line, and sums of 30 or more are passed over.
    int best = 30;
    for (const auto& line : incomplete) {
        int s = 0;
        for (BingoGirdNode* c : line) s += c ? c->useTimesForBingoShape : 0;
        if (s < best) {
            best = s;
            chosen = &line;
        }
    }
    if (!chosen) return;
    // A free-bingo item counts once: only the ones the rocket is about to daub are new. One daubed
    // earlier was counted when it was daubed.
    for (BingoGirdNode* c : *chosen)
        if (c && c->itemType == ItemType::Bingo && c->itemState == ItemState::UnSelected) {
            // Raised together, so their difference remains the number of completed lines counted
            // so far.
            ++m_BingoCount;
            ++m_UseBingoToolCount;
        }
    if (isShowAnimation) {
        RaltoReadingUICtrl* reading = RaltoReadingUICtrl::instance();
        Node* grid = m_GirdRect.Get();
        // rate turns local units into world units: height 500 at rate 0.01 starts the rocket 2.5
        // below the centre. The end height is absolute, 620 * 0.01 = 6.2, wherever the card lies.
        const eng::Vec3 rate = D::localToWroldRate();
        const eng::Vec3 centre = node()->GetWorldPosition();
        const float gridHeight = grid ? grid->Size().y : 0;
        const eng::Vec3 start{centre.x, centre.y - gridHeight / 2 * rate.y, centre.z};
        const eng::Vec3 end{centre.x, 620 * rate.y, centre.z};
        // The reading UI is handed the line with the flight; without it the cells are daubed now.
        // The check waits three seconds either way.
        if (reading) {
            reading->ShowHuoJianAnimation(start, end, 3, *chosen);
        } else {
            for (BingoGirdNode* c : *chosen)
                if (c) c->SetNodeSelectd(true, true, true);
        }
        // No cell is passed, since the line's free-bingo items were added above and would count
        // twice.
        StartRoutine(RoundDelay(3.0, [this] { CheckBingoAndDoThing(nullptr, nullptr); }));
        return;
    }
    for (BingoGirdNode* c : *chosen)
        if (c) c->SetNodeSelectd(true, true, true);
    CheckBingoAndDoThing(nullptr, nullptr);
}
