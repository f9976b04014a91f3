#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "bingo/BingoGirdNode.h"
#include "engine/Action.h"
#include "engine/Ref.h"
#include "widgets/SuperGird.h"

class RaltoGamePanelCtrl;

// A bingo card's grid: lays out the 25 cells over the card's "Grid" rectangle, turns a tap into a cell,
// hands out cells by (h, v) (h the column B..O from the left, v the row from the bottom; cell index
// h * 5 + v) and builds the card's 13 winning lines from its cells. A grid without a node (headless
// cards) keeps cells without objects on screen.
class RaltoGird : public SuperGird<BingoGirdNode> {
public:
    using CellLine = std::vector<BingoGirdNode*>;
    static constexpr int kSide = 5;

    RaltoGamePanelCtrl* mPanelCtrl = nullptr;
    eng::Action<RaltoGamePanelCtrl*, int, int> onClickRaltoGird;
    bool girdCanClick = true;
    std::vector<BingoGirdNode> m_AllNewGirdNoes;  // the 25 cells in index order
    eng::Ref<eng::Node> m_tempGirdNode;           // the cell template "GirdItem"

    RaltoGird() = default;
    RaltoGird(const RaltoGird&) = delete;
    RaltoGird& operator=(const RaltoGird&) = delete;

    void Awake() override;
    std::vector<std::string> RequiredChildPaths() const override { return {"GirdItem"}; }

    std::vector<BingoGirdNode>& allNewGirdNodes() { return m_AllNewGirdNoes; }
    // Called with 6, 6: one more lattice point than cells on each side.
    void InitGird(int horiCount, int vertCount);
    void InitGirdItem();
    eng::Node* CreateGirdItem(eng::Vec3 position);
    void SetGirdItem(int h, int v, eng::Node* item);
    void InitGridNumber(const std::vector<int>& numbers);
    // Forgets the cells and destroys their objects, so that the next InitGridNumber deals a fresh card on
    // the same grid: what the simulator does between rounds instead of making new cards.
    void ResetCells();
    // ResetCells, DealNumbers and InitGridNumber in one pass over the cells, with the same draws and the
    // same cards; the numbers dealt are written to `numbers` too (cell order). The number source is left as
    // DealNumbers leaves it; a caller dealing several cards in a row may leave that to the last one
    // (leaveNumberSource false for the others): each deal starts from a fresh pool, so only the last counts.
    void DealAfresh(std::span<std::uint8_t, 25> numbers, bool leaveNumberSource = true);
    // What a cell says when it is given an object on screen: a new deal must then destroy the objects.
    void NoteCellObjects() { m_CellsHoldObjects = true; }
    // Counts the card's deals on this grid; a cell's delayed step only runs on the deal it was made for.
    std::uint32_t cellGeneration() const { return m_CellGeneration; }
    void ReInitGird();
    // Inline, as the daub below: the simulator daubs tens of cells a round.
    BingoGirdNode* GetNode(int h, int v) {
        if (h < 0 || v < 0 || h >= kSide || v >= kSide) return nullptr;
        if (m_AllNewGirdNoes.empty()) [[unlikely]]
            EnsureCells();
        return &m_AllNewGirdNoes[static_cast<std::size_t>(v + h * kSide)];
    }
    eng::Vec3 GetPos(int h, int v);
    void SetGridSelecd(int h, int v) {
        if (BingoGirdNode* cell = GetNode(h, v)) cell->SetNodeSelectd(true, true, true);
    }
    void ExecuteClick(eng::Vec3 screenPoint) override;
    // The cell under a world point, or false off the card (the far right and top edges included).
    bool WorldToCell(float x, float y, int& h, int& v) const;

    // The winning lines: the four corners, the two diagonals (falling, then rising), column i and row i
    // for i = 0..4, and all 13 in the card's order.
    CellLine GetFourCour();
    std::vector<CellLine> GetDiagonal();
    std::vector<CellLine> GetHoriAndVert();
    std::vector<CellLine> GetBingoShape();

    // A card's 25 numbers in cell order, dealt column by column: five distinct numbers of the column's
    // range 15h + 1 .. 15h + 15 from a fresh pool each, in the order the number source returns them.
    static std::vector<int> DealNumbers();
    static void DealNumbers(std::vector<int>& out);

    // What a card's objects need from the UI: the label's text, and a copy of a template object (its
    // tree, layout, pictures and labels) under a parent, keeping its local layout.
    static void SetLabelText(eng::Node* label, const std::string& value);
    static eng::Node* CopyObject(const eng::Node& prefab, eng::Node* parent);

private:
    void EnsureCells();
    // Leaves the number source as the plain deal's last column leaves it.
    static void LeaveNumberSourceAfter(std::span<const std::uint8_t, 25> numbers);
    std::uint32_t m_CellGeneration = 0;
    bool m_CellsHoldObjects = false;
    eng::Vec3 CellCentre(int h, int v) const;
    eng::Vec3 LowerLeftCorner() const;
    static constexpr int kCorners[4][2] = {{0, 0}, {0, 4}, {4, 0}, {4, 4}};
};
