#pragma once
#include <functional>
#include <string>
#include <vector>

#include "bingo/BingoGirdNode.h"
#include "bingo/BingoTypes.h"
#include "bingo/RaltoGird.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class BingoGirdNode;

// The daub judge a card asks before daubing: the tapped cell's number in, whether the daub is valid out.
using OnSelecdNumber = std::function<bool(int)>;

// One bingo card on the round screen: deals its numbers, takes the player's taps, asks the round whether
// a tap is a valid daub, daubs, counts its bingos and shows them, carries the items of the round start
// and of the power-ups, performs auto-daubs and fires the rocket.
class RaltoGamePanelCtrl : public eng::Component {
public:
    int PanalId = 1;
    bool m_PanelCanOpretion = true;
    eng::Ref<eng::Node> m_GirdRect;
    eng::Ref<RaltoGird> m_Gird;
    int m_GirdHiroCount = 5;
    int m_GirdVertCount = 5;
    std::vector<int> m_PanelNumber;
    std::vector<int> m_PanelDontUseNumbers;
    OnSelecdNumber onSelectNumber;
    eng::Ref<eng::Node> m_BingoTipsParent;
    int m_BingoCount = 0;
    int m_UseBingoToolCount = 0;
    std::vector<RaltoGird::CellLine> m_BingoShape;

    const std::vector<int>& panelNumber() const { return m_PanelNumber; }
    const std::vector<int>& panelDontUseNumbers() const { return m_PanelDontUseNumbers; }
    RaltoGird* gird() const { return m_Gird.Get(); }
    int bingoCount() const { return m_BingoCount; }
    int useBingoToolsCount() const { return m_UseBingoToolCount; }
    const std::vector<RaltoGird::CellLine>& bingoShape();
    // Whether the card's grid and numbers are set up (0.1 s after the card starts).
    bool isDealt() const { return !m_PanelNumber.empty(); }

    void Awake() override;
    void Start() override;
    std::vector<std::string> RequiredChildPaths() const override { return {"Grid", "Grid/GirdItem", "Buttons"}; }
    std::shared_ptr<eng::Component> Clone() const override { return CloneAs<RaltoGamePanelCtrl>(); }

    // Set-up.
    void InitGame();
    void CreateUseNumbers();
    int GetNumber(int h, int v) const;
    void RemoveDontUseNumber(int number);

    // Start of round.
    void OprationCenter();
    void CreateSmallTools();
    void RealCreateSmallTools(ItemType type, bool isShowAnimation);
    BingoGirdNode* GetUnSelecAndUNUseGridNode();

    // Daubing.
    void OnClickGrid(RaltoGamePanelCtrl* panelCtrl, int hori, int vert);
    void CheckBingoAndDoThing(RaltoGird* gird, BingoGirdNode* nowSelectNode);
    std::vector<RaltoGird::CellLine> GetBingShapeByState(ItemState state);
    void ShowBingoEffect(int bingoCount, bool needShowBigEffect);
    void ShowBingoTip(int index);
    // The badge on show (0: no bingo yet).
    int shownBadge() const { return m_ShownBadge; }

    // Power-ups on the card.
    bool UseTools(ItemType type, BingoGirdNode* node, bool isShowAnimation);
    void AutoDeleaySelect(float deleay, BingoGirdNode* node, bool isShowAnimation);
    bool CheckNodeIsBingoKey(BingoGirdNode* node);
    void AutoSelectNode(BingoGirdNode* node, bool isShowAnimation);
    void AutoSelectBallByNumber(int number);

    // Queries, in cell order.
    BingoGirdNode* GetUnSelectGridNode();
    std::vector<BingoGirdNode*> GetAllUnSelectGridNodes();
    std::vector<BingoGirdNode*> GetNodesByType(ItemType type);
    std::vector<BingoGirdNode*> GetNodesByNumber(int number, bool inclueSeleced);
    void ReBuildGrid();

    // The rocket: completes the card's cheapest incomplete line.
    void UseHuoJian(bool isShowAnimation);
    // Whether the card is on the page being shown.
    bool IsShown() const;

private:
    std::vector<BingoGirdNode>& Cells();
    int m_ShownBadge = -1;
    std::vector<BingoGirdNode> m_NoCells;  // what a card without a grid has
};
