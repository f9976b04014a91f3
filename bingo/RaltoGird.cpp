#include "bingo/RaltoGird.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "bingo/BingoDeal.h"
#include "bingo/PlayerDataMannager.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void RaltoGird::Awake() {
    if (eng::Node* tmpl = Find("GirdItem")) {
        m_tempGirdNode.Reset(tmpl);
        tmpl->SetActive(false);
    }
}

eng::Vec3 RaltoGird::LowerLeftCorner() const {
    if (!node()) return {};
    eng::Vec2 size = node()->Size();
    return node()->TransformPoint({-size.x / 2, -size.y / 2, 1});
}

void RaltoGird::InitGird(int horiCount, int vertCount) {
    eng::Vec2 size = node() ? node()->Size() : eng::Vec2{0, 0};
    const eng::Vec3 rate = PlayerDataMannager::localToWroldRate();
    float cw = horiCount > 1 ? size.x / static_cast<float>(horiCount - 1) * rate.x : 0;
    float ch = vertCount > 1 ? size.y / static_cast<float>(vertCount - 1) * rate.y : 0;
    SuperGird<BingoGirdNode>::InitGird(horiCount, vertCount, cw, ch, LowerLeftCorner());
}

eng::Vec3 RaltoGird::CellCentre(int h, int v) const {
    return {m_StartPos.x + m_GirdWidth * (static_cast<float>(h) + 0.5f),
            m_StartPos.y + m_GirdHeight * (static_cast<float>(v) + 0.5f), 1};
}

void RaltoGird::EnsureCells() {
    if (!m_AllNewGirdNoes.empty()) return;
    m_AllNewGirdNoes.resize(kSide * kSide);
    for (int h = 0; h < kSide; ++h)
        for (int v = 0; v < kSide; ++v) {
            BingoGirdNode& cell = m_AllNewGirdNoes[static_cast<std::size_t>(h * kSide + v)];
            cell.hori = static_cast<std::uint8_t>(h);
            cell.vert = static_cast<std::uint8_t>(v);
            cell.number = -1;
            cell.pos = CellCentre(h, v);
            cell.owner = this;
        }
}

void RaltoGird::InitGirdItem() {
    EnsureCells();
    // A card without a cell template (headless) has no objects to make.
    if (!m_tempGirdNode.Get()) return;
    for (auto& cell : m_AllNewGirdNoes) SetGirdItem(cell.hori, cell.vert, CreateGirdItem(cell.pos));
}

eng::Node* RaltoGird::CreateGirdItem(eng::Vec3 position) {
    eng::Node* tmpl = m_tempGirdNode.Get();
    if (!tmpl || !node()) return nullptr;
    eng::Node* item = CopyObject(*tmpl, node());
    if (!item) return nullptr;
    item->SetWorldPosition(position);
    item->SetActive(true);
    return item;
}

void RaltoGird::SetGirdItem(int h, int v, eng::Node* item) {
    if (BingoGirdNode* cell = GetNode(h, v)) cell->InitItem(item);
}

void RaltoGird::InitGridNumber(const std::vector<int>& numbers) {
    if (numbers.empty()) return;
    if (m_AllNewGirdNoes.empty()) InitGirdItem();
    if (numbers.size() != m_AllNewGirdNoes.size()) return;
    for (std::size_t i = 0; i < numbers.size(); ++i) m_AllNewGirdNoes[i].SetNumber(numbers[i]);
}

void RaltoGird::ResetCells() {
    ++m_CellGeneration;
    if (m_tempGirdNode.Get()) {
        // A card on screen gets new cell objects with the next deal.
        for (auto& cell : m_AllNewGirdNoes)
            if (eng::Node* item = cell.girdItem.Get()) eng::Destroy(item);
        m_AllNewGirdNoes.clear();
        return;
    }
    // A headless card (the simulator deals thousands a second) keeps its cells in their places and starts
    // each one afresh: cheaper than making 25 new ones. Its cells have objects only when one was given.
    const bool objects = m_CellsHoldObjects;
    m_CellsHoldObjects = false;
    for (auto& cell : m_AllNewGirdNoes) {
        if (objects) {
            if (eng::Node* item = cell.girdItem.Get()) eng::Destroy(item);
            cell.DropObjects();
        }
        cell.StartAfresh();
    }
}

void RaltoGird::DealAfresh(std::span<std::uint8_t, 25> numbers, bool leaveNumberSource) {
    eng::Random& random = eng::Runtime::Current().random;
    if (m_tempGirdNode.Get() || m_CellsHoldObjects || m_AllNewGirdNoes.size() != kSide * kSide) {
        // Cells with objects on screen (or none yet) are dealt the plain way.
        ResetCells();
        BingoDeal::DealCard(random, numbers);
        if (leaveNumberSource) LeaveNumberSourceAfter(numbers);
        InitGridNumber(std::vector<int>(numbers.begin(), numbers.end()));
        return;
    }
    ++m_CellGeneration;
    BingoDeal::DealCard(random, numbers);
    if (leaveNumberSource) LeaveNumberSourceAfter(numbers);
    BingoGirdNode* cells = m_AllNewGirdNoes.data();
#pragma GCC unroll 25
    for (int i = 0; i < kSide * kSide; ++i) cells[i].StartAfresh(numbers[static_cast<std::size_t>(i)]);
}

void RaltoGird::ReInitGird() {
    ReInitGirdPos(LowerLeftCorner());
    for (auto& cell : m_AllNewGirdNoes) cell.pos = CellCentre(cell.hori, cell.vert);
}

eng::Vec3 RaltoGird::GetPos(int h, int v) {
    BingoGirdNode* cell = GetNode(h, v);
    return cell ? cell->pos : eng::Vec3{0, 0, 0};
}

bool RaltoGird::WorldToCell(float x, float y, int& h, int& v) const {
    if (m_GirdWidth <= 0 || m_GirdHeight <= 0) return false;
    const float sx = m_StartPos.x, sy = m_StartPos.y;
    if (x < sx || x > sx + kSide * m_GirdWidth || y < sy || y > sy + kSide * m_GirdHeight) return false;
    h = static_cast<int>(std::floor((x - sx) / m_GirdWidth));
    v = static_cast<int>(std::floor((y - sy) / m_GirdHeight));
    // A point exactly on the far edge floors to the sixth cell, which is not on the card.
    return h >= 0 && h < kSide && v >= 0 && v < kSide;
}

void RaltoGird::ExecuteClick(eng::Vec3 screenPoint) {
    if (!girdCanClick || !onClickRaltoGird) return;
    eng::Runtime* rt = Rt();
    if (!rt) return;
    eng::Vec3 world = eng::ScreenToWorld(rt->input, {screenPoint.x, screenPoint.y});
    int h = 0, v = 0;
    if (!WorldToCell(world.x, world.y, h, v)) return;
    BingoGirdNode* cell = GetNode(h, v);
    if (cell && cell->itemState == ItemState::UnSelected) onClickRaltoGird(mPanelCtrl, h, v);
}

RaltoGird::CellLine RaltoGird::GetFourCour() {
    CellLine out;
    out.reserve(4);
    for (const auto& c : kCorners) out.push_back(GetNode(c[0], c[1]));
    return out;
}

std::vector<RaltoGird::CellLine> RaltoGird::GetDiagonal() {
    std::vector<CellLine> out(2);
    for (int i = 0; i < kSide; ++i) {
        out[0].push_back(GetNode(i, kSide - 1 - i));
        out[1].push_back(GetNode(i, i));
    }
    return out;
}

std::vector<RaltoGird::CellLine> RaltoGird::GetHoriAndVert() {
    std::vector<CellLine> out;
    out.reserve(2 * kSide);
    for (int i = 0; i < kSide; ++i) {
        CellLine column, row;
        for (int j = 0; j < kSide; ++j) {
            column.push_back(GetNode(i, j));
            row.push_back(GetNode(j, i));
        }
        out.push_back(std::move(column));
        out.push_back(std::move(row));
    }
    return out;
}

std::vector<RaltoGird::CellLine> RaltoGird::GetBingoShape() {
    std::vector<CellLine> out;
    out.reserve(13);
    out.push_back(GetFourCour());
    for (auto& l : GetDiagonal()) out.push_back(std::move(l));
    for (auto& l : GetHoriAndVert()) out.push_back(std::move(l));
    return out;
}

std::vector<int> RaltoGird::DealNumbers() {
    std::vector<int> out;
    DealNumbers(out);
    return out;
}

void RaltoGird::DealNumbers(std::vector<int>& out) {
    // Column by column from the number source with a fresh pool each (CreateNumbersForRange(15h + 1,
    // 15h + 16, 5, true)), done on a small array with the same draws: every card of every round is dealt so.
    std::uint8_t numbers[kSide * kSide];
    BingoDeal::DealCard(eng::Runtime::Current().random, numbers);
    out.assign(numbers, numbers + kSide * kSide);
    LeaveNumberSourceAfter(numbers);
}

void RaltoGird::LeaveNumberSourceAfter(std::span<const std::uint8_t, 25> numbers) {
    // The source is left as the last column's draw leaves it: that column's other ten numbers, in order
    // (one step per number left, without a branch on which were dealt: that is random).
    constexpr int kLastColumn = 15 * (kSide - 1) + 1;
    std::uint32_t left = (1u << 15) - 1;
    for (int v = 0; v < kSide; ++v) left &= ~(1u << (numbers[(kSide - 1) * kSide + v] - kLastColumn));
    int rest[15];
    int count = 0;
    for (; left != 0; left &= left - 1) rest[count++] = kLastColumn + std::countr_zero(left);
    PlayerDataMannager::canUseNumbers().assign(rest, rest + count);
}

void RaltoGird::SetLabelText(eng::Node* label, const std::string& value) {
    if (!label) return;
    if (auto* t = label->GetComponent<eng::Text>()) t->text = value;
}


eng::Node* RaltoGird::CopyObject(const eng::Node& prefab, eng::Node* parent) {
    return parent ? eng::Clone(prefab, parent) : nullptr;
}
