#pragma once
#include <string>
#include <vector>

#include "bingo/BingoGameUiCtrl.h"
#include "engine/Action.h"
#include "engine/Ref.h"
#include "videobingo/VdioBingoNumberPlanner.h"

class VdioBingoToolsUICtrl;
class VdioBingoReadingUICtrl;

// The video-bingo round: the whole list of 29 balls is planned when the round starts and called one by one
// at the player's call speed; any called number may be daubed at any time (an uncalled one is refused
// with a sound and costs nothing); when the list has run out a 45-second clock ends the round, unless
// extra balls come first (bought, or from the add-ball power-up). Cards, pages, power-up charging, cell
// rewards and bingo counting are the speed round's.
class VdioBingoGameUICtrl : public BingoGameUiCtrl, public VdioBingoNumberPlanner {
public:
    static constexpr float kAnnounceDelay = 1.0f;       // a ball shows, then is announced
    static constexpr float kAutoDaubDelay = 0.5f;       // after the announcement
    static constexpr float kChargeDelay = 0.1f;         // after an accepted daub
    static constexpr float kBoughtBallsDelay = 1.0f;    // purchase success to the ready-go
    static constexpr float kPowerUpBallDelay = 0.5f;    // add-ball power-up to its ball
    static constexpr float kRocketRecountDelay = 5.0f;  // the rocket's lines are counted after its flight
    static constexpr int kBoughtBalls = 3;
    static const char* const kRulesTitle;
    static std::string RulesText();

    // The round controller of the open video round screen, or null.
    static VdioBingoGameUICtrl* instance();

    std::vector<int> _bingoNumbers;
    std::vector<int> _showedNumbers;
    int _bingoNnmbersCount = VdioBingoNumberPlanner::_bingoNnmbersCount;
    int _nowBingoNumber = 0;
    bool _isStartCalcTime = false;
    eng::Ref<VdioBingoToolsUICtrl> _toolUICtrl;
    eng::Ref<VdioBingoReadingUICtrl> _readingUICtrl;
    bool _isAutoSelectNumber = false;
    eng::Event<int> onChangeNumberBall;
    eng::Event<> onChangeBallUseUp;
    eng::Event<int> onAddNumber;
    float _vdioBingoChangeNumberSpeedFlage = 0;
    bool _vdioBingoCanChangeNumber = false;

    // ---- the speed round's steps, replaced ----
    void ChildAwake() override;
    void ChildStart() override;
    void ShowReading() override;
    void GameTimeCalt() override;
    void PlayeGameTimeLostSound() override {}
    void ChildUpdate() override;
    ItemType GetRandCanUseType() override;
    void UpDateToolsCharge() override;
    void GameStart() override;
    bool OnPanelSelectNumber(int number) override;
    void CloseUI() override;
    void DoGameOver(bool isDirctToGameSumary) override;
    void UseHuoJian() override;
    void ShowAndHidenNextBallButton(bool IsShow) override {}
    void ColoseGameUI(const GameAsset& openUIType) override;
    void ToolsAddBingoNumber(int count) override;
    void OnDestroy() override;

    // ---- calling ----
    void ChangeNumber();
    void OnChangeNumber(int number);
    void AutoSelectNumber(int number);
    void OnCickAutoSelectBall(bool isAuto);
    bool CheckIsSelectInTarget(int number) const;
    void CaulatChangeNumberTime();
    // Seconds from the announcement to the ball's move into the rack: T x 0.25 + (T - 2) x 0.3.
    static float GetRollTime();
    void OnNumberUseUp();

    // ---- extra balls ----
    void AddNumberBall(int count);
    void ReailAddNumberBall(int count);
    void AddBingoNumber(int count);
    void DoGameNoDelayOver();

    // Balls left to call.
    int LeftNumberCount() const { return static_cast<int>(_bingoNumbers.size()) - _nowBingoNumber; }
    // Bought balls on their way or a rocket's recount still to come: the end clock waits for them and the
    // end button does nothing meanwhile.
    bool HasPendingPurchase() const { return m_ClockHolds > 0; }
    // The round's cards for the planner, in card order.
    std::vector<RaltoGird*> PlanCards();

private:
    // The part of a round's end both endings share; false when the round has ended already.
    bool EndRoundOnce();
    // The first round's rules box; false when it could not be shown.
    bool OpenRulesBox(const std::string& title, const std::string& text, const eng::Action<>& onClosed);
    void OnRulesClosed();
    void EndPurchaseHold();
    int m_ClockHolds = 0;
    GameState m_LastState = GameState::Init;
};
