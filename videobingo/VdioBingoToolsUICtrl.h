#pragma once
#include <string>
#include <vector>

#include "bingo/BingoToolUiCtrl.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {
class Text;
class Toggle;
}  // namespace eng
class VdioBingoGameUICtrl;
class VdioBingoReadingUICtrl;

// The video round's ball caller: the ball just called, a rack of the last ones, the balls left, the
// auto-daub switch, the menu, the end-of-round clock with its end button, the one offer of three extra
// balls per round, and a pointing hand that teaches the menu and the end button once. The ball looks,
// power meter, bonus pool and fly effects are the speed round's HUD.
class VdioBingoToolsUICtrl : public BingoToolUiCtrl {
public:
    static constexpr const char* kShowTipMuenKey = "vdioBingoShowTipMuen";
    static constexpr const char* kShowTipHandKey = "vdioBingoShowTipHand";
    static constexpr float kRackStep = 1.45f;          // world units a rack ball moves per new ball
    static constexpr float kRackMoveTime = 0.98f;
    static constexpr float kRackScaleTime = 1.0f;
    static constexpr float kRackStagger = 0.1f;        // moves start this far apart, oldest first
    static constexpr float kMenuHintSeconds = 10.0f;
    static constexpr float kOffersMaxDelay = 3.0f;     // after the last ball, at most this long to the offers

    std::vector<eng::Ref<eng::Node>> _ballContainer;  // the rack, newest first
    int _containerMaxCount = 5;
    eng::Vec3 _ballMoveDistance{0, 0, 0};
    eng::Vec3 _ballStartShowScal{1.15f, 1.15f, 1.15f};
    eng::Vec3 _ballEndhowScal{1, 1, 1};
    eng::Ref<eng::Node> _showBall;
    eng::Ref<eng::Node> _uiBallContainer;
    eng::Ref<eng::Node> _menuButton;
    eng::Ref<eng::Node> _gameTimeObj;
    eng::Ref<eng::Node> _endGameButton;
    eng::Ref<eng::Text> _numberLeftText;
    eng::Ref<eng::Node> _addBallButtonTemp;
    eng::Ref<eng::Node> _tipHand;
    eng::Ref<VdioBingoGameUICtrl> _vdioBingoGameUICtrl;
    eng::Ref<VdioBingoReadingUICtrl> _vdioBingoReadingUI;
    bool _isShowAddBallButton = true;
    eng::Ref<eng::Node> _nowAddBallOBj;
    int _showAddBallTimes = 0;
    eng::Ref<eng::Toggle> _autoSelectButton;

    void ChildAwake() override;
    void ChildStart() override;
    void SetAutoPool(bool open) override;
    std::vector<std::string> RequiredChildPaths() const override;

    void ShowLeftNumber(int count);
    void PlayBallStartShowAnimation(eng::Node* numberBall);
    void AddBall(eng::Node* numberBall);
    void OnCickAutoSelectBall(bool isAuto);
    void OnChangeBallUseUp();
    eng::Routine Order();
    void OnAddNumber(int count);
    void ShowAddBallButton();
    void OnClickAddBallButton(eng::Node* obj);
    void MoveAddBall();
    void OnClickMenuButton();
    void OnClickEndGame();
    void OnClickAddPower();
    void ShowTipMuenButton();
    void ShowTipHandPos(eng::Vec3 pos);
    void HiddenTipHand();
    void TimeTipShowHand();
    void TimeTipHiddenHand();
    // The round is over: the end button goes (a second end would end it twice).
    void OnRoundOver();

private:
    VdioBingoGameUICtrl* Round() const;
    int m_OrderSeq = 0;  // a newer end of the balls, or bought balls, supersede a pending offer sequence
};
