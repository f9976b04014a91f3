#pragma once
#include <array>
#include <string>
#include <vector>

#include "bingo/BingoRoundLinks.h"
#include "bingo/BingoTypes.h"
#include "core/GameAsset.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
class RaltoGamePanelCtrl;
class BingoGirdNode;
class SwinpCard;

// Runs one bingo round on the round screen: builds the cards, places the free centres and the start
// items, draws the balls, judges every daub, charges and fires the power-ups, keeps the clock and hands
// the round over to the summary. The speed-bingo round uses it as it is; the video-bingo round derives
// from it and replaces the virtual steps, which are declared in their fixed order.
//
// The screen's other two parts are the HUD (BingoToolUiCtrl) and the ready overlay
// (RaltoReadingUICtrl); the three reach each other through their class-wide instances.
class BingoGameUiCtrl : public eng::Component, public IBingoRound {
public:
    struct Statics {
        bool inBuyTocketOrBall = false;
        eng::Ref<BingoGameUiCtrl> instance;
    };
    // A purchase panel of the ready overlay is open (or a bought rocket is still on its way): the clock
    // does not advance.
    static bool& inBuyTocketOrBall();
    static BingoGameUiCtrl* instance();

    // Every how many balls one is taken from a card, for 1..4 cards.
    static constexpr std::array<int, 4> kCallCarNumberStep{9, 6, 5, 4};
    static constexpr float kBadDaubSeconds = 3;

    // Fields in their order. The cards are children of this screen and live exactly as long as it.
    std::vector<RaltoGamePanelCtrl*> m_Panels;
    std::vector<int> cantUseNumbers;
    eng::Ref<eng::Node> m_PanelTemp;
    eng::Ref<eng::Node> m_PanelContainer;
    eng::Ref<eng::Node> m_ChangeCardBtn;
    eng::Ref<eng::Node> m_NetBallBtn;
    eng::Ref<eng::Text> m_PageNumber;
    float m_PanelHeight = 620;
    int m_PanelCurrentPage = 1;
    int m_PanelMaxPage = 1;
    bool m_IsAllowChangePage = false;
    int currentNumber = 0;
    std::vector<int> m_CanUseNumber;
    float m_GameCanUseTime = 10;
    float m_GameUseTime = 0;
    std::vector<ItemType> m_CanUseTools;
    int m_NowClickTimes = 0;
    ItemType m_CurrentUseToolsType = ItemType::None;
    bool m_IsPlay10LastSound = true;
    bool m_IsPlay5LastSound = true;
    bool m_IsPlay15LastSound = true;
    eng::Ref<eng::Image> m_Background;
    int m_ChangeBallNumberCount = 0;
    std::array<int, 4> m_CallCarNumberStep = kCallCarNumberStep;
    eng::Ref<SwinpCard> swinpCard;

    // ---- virtual steps, in their fixed order ----
    virtual void ChildAwake() {}
    // The speed round's own start step: a single card stands in the middle of the card view.
    virtual void ChildStart();
    virtual void ShowReading();
    virtual void GameTimeCalt();
    virtual void PlayeGameTimeLostSound();
    virtual void ChildUpdate() {}
    virtual ItemType GetRandCanUseType();
    virtual void UpDateToolsCharge();
    virtual void GameStart();
    virtual bool OnPanelSelectNumber(int number);
    virtual void CloseUI();
    virtual void DoGameOver(bool isDirctToGameSumary);
    virtual void UseHuoJian();
    virtual void ShowAndHidenNextBallButton(bool IsShow);
    virtual void ColoseGameUI(const GameAsset& openUIType);

    // ---- engine calls ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::vector<std::string> RequiredChildPaths() const override;

    // ---- set-up ----
    void GameInit(int panelCount);
    void CreatePanel(int panelCount);
    void DelayGameStart();
    void GameStartCreateDiamon();
    // Whether this round's start rolled the bonus-pool diamond (the simulator counts the diamonds placed).
    bool startDiamondRolled() const { return m_StartDiamondRolled; }
    void OnReadingFish();

    // ---- play ----
    void ChangeTargetNumber();
    int GetNextNumber();
    void OnClickNetBallBtn();
    bool CheckCanChangeNumber() const;
    int GetPanelsEquelCurrentNumberCount() const;
    std::vector<BingoGirdNode*> GetNodesByType(ItemType type);
    std::vector<BingoGirdNode*> GetNodesByNumber(int number);
    void AddTime(int count, bool isShowReading) override;
    void BackYaZhu();
    // Time left on the clock, in seconds (negative once it has run out with penalties).
    float RemainingTime() const { return m_GameCanUseTime - m_GameUseTime; }

    // ---- power-ups ----
    void InitCanuseTools();
    void GameUseTool();
    void AutoSelect(int count);

    // ---- the round's end ----
    // Counts the round's bingos with the shared rule and stores the total.
    void UpDateAllBingoCount();
    // Whether this round has been ended (and not resumed by bought time since).
    bool roundEnded() const { return m_RoundEnded; }
    // Leaving for the summary or the bet screen: the screen fades out and closes itself.
    bool closing() const { return m_Closing; }

    // ---- pages ----
    void OnClickChangeCardBtn();
    void ReciveFromSwing(int dir);
    void ReBuildPanelGirdPos(float delay);
    int GetPanelMax() const;
    bool IsPanelShown(int index) const;

    // Leaves for the bet screen with the lobby under it (the HUD's back button and the back key): fades
    // `fade` (the round screen when null) and closes the round once the bet screen is up.
    void LeaveToBetScreen(eng::Node* fade);
    // Closes this round screen, and only this one: a close that comes late never takes a newer round.
    void CloseOwnScreen();

protected:
    // The number the random pull gives: pool[(integer part of uniform x size) mod size].
    int RandomGetNumber();
    int CallDiamonNumber();
    int CallNumberInCard();
    int GetNumberInPanel();
    bool IsCallCardNumber(int number, int fromCard) const;
    std::vector<int> GetCanUseNumbers(RaltoGamePanelCtrl& panel) const;
    // The rules box of the player's first round; false when it cannot be shown.
    bool OpenRulesBox(const eng::Action<>& onClosed);
    void OnReadingFishAfterRules();
    void FadeScreen(eng::Node* n, float alpha, float seconds);
    bool InCanUse(int number) const;

    BingoRoundLinks::Link m_RoundLink;
    bool m_StartDiamondRolled = false;
    bool m_RoundEnded = false;
    bool m_Closing = false;
};
