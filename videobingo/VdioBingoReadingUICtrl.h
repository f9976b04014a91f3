#pragma once
#include <array>
#include <string>
#include <vector>

#include "bingo/RaltoReadingUICtrl.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {
class Text;
}
class VdioBingoGameUICtrl;
class VdioBingoToolsUICtrl;

// The video round's overlay: everything of the speed round's (countdown, ready-go, game-over tip, rocket
// offer and flight) plus the number board (all 75 numbers, each lit in its column's colour once called),
// the three-ball purchase, a rocket refusal that offers no time, and the game-over sequence that leads
// to the summary.
class VdioBingoReadingUICtrl : public RaltoReadingUICtrl {
public:
    // The three extra balls' entry in the purchase product list.
    static constexpr int kAddBallProductIndex = 13;
    static constexpr float kPanelTime = 0.3f;
    static constexpr float kTipSeconds = 3.0f;
    static constexpr std::array<eng::Color, 5> _panelNumberShowColor{{
        {1, 0, 0, 1},
        {1, 0.92156863f, 0.015686275f, 1},
        {0, 1, 0, 1},
        {0.2999027f, 0.9031953f, 0.9485294f, 1},
        {1, 0, 1, 1},
    }};

    eng::Ref<eng::Node> _buyAddBallUI;
    eng::Ref<eng::Node> _buyAddBallContent;
    eng::Ref<eng::Node> _numberShowPanel;
    eng::Ref<eng::Node> _panelNumberShowAndHiddenButton;
    std::vector<eng::Ref<eng::Text>> _panelNumbers;
    bool _panelNumberIsShow = true;
    eng::Vec3 _panelNumberShowPos{0, 0, 0};
    eng::Ref<VdioBingoGameUICtrl> _vdioBingoGameUiCtrl;
    eng::Ref<VdioBingoToolsUICtrl> _vdioToolsUiCtrl;
    bool _CanShowHuoJian = false;

    void ChildAwake() override;
    void ChildStart() override;
    void OnNoBuyHuoJian() override;
    std::vector<std::string> RequiredChildPaths() const override;

    void VidoRaltoGameOver(bool isDirctToGameSumary);
    void VidoRaltoGameOverNoDelay();
    void ShowBuyAddBall();
    void HiddenBuyAddBall();
    void OnClickBuyAddBall();
    void OnClickNoBuyAddBall();
    void BuyAddBallSucess();
    void CenterPanel();
    void OnChangeNumber(int number);
    void OnChangeNumberUseUp();
    void OnAddNumber(int cout);
    void OnClickPanelShowAndHidden();
    void InitPanelNumbers();
    void ChangePanelTextColor(int number);

private:
    VdioBingoGameUICtrl* Round() const;
    void CloseIntoSummary();
    bool m_GameOverStarted = false;
    bool m_AddBallPanelOpen = false;
    bool m_AddBallBuying = false;  // a purchase was asked for and has not answered yet
};
