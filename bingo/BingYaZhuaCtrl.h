#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {
class Button;
class Text;
class Toggle;
}  // namespace eng

// The bet screen before every round: how many cards (1 to 4), the bet per card from the room's bet
// steps, the stake, what one to four bingos pay, the map pieces a round scatters and the room's jackpot.
// Play takes the stake in diamonds and hands over to the round screen.
class BingYaZhuaCtrl : public eng::Component {
public:
    static constexpr float kInitDelay = 0.1f;
    static constexpr float kJackpotTick = 1.0f;
    static constexpr float kTipTime = 0.3f;

    eng::Ref<eng::Button> close_Btn;
    eng::Ref<eng::Node> m_CardList;
    eng::Ref<eng::Text> m_TotalBetText, m_BitPerCardText, m_MapSprteCount, m_DaJiangNumber, m_Title;
    eng::Ref<eng::Button> m_AddBitPreCardBtn, m_ReduceBitPreCardBtn;
    eng::Ref<eng::Node> m_BingoModels;
    std::array<eng::Ref<eng::Text>, 4> m_BingoModelNumbers;
    eng::Ref<eng::Node> m_DajiangTip, _dajiangContent;
    eng::Vec3 _dajiangTipStartPos{}, _dajiangTipEndPos{};
    eng::Ref<eng::Node> topBarAim;
    std::vector<int> m_PerCardLevel;
    float m_UpdateJackpot = 0;

    void CloseDrawUP();
    void OnCardSelect(int i);
    void OnClickAddPitPerBtn();
    void OnClikcReducePerBtn();
    int GetPerCardBit() const;
    int GetIndexPerCardBit(int perBit) const;
    static std::string FormatNumber(double number);
    void OnCickStartGame();
    void OnClickBuyPower();
    void OnClickDajiangTip();
    void OnClickDaJiangTipClose();
    void StartGuide(int) {}
    void EndGuide(int) { OnCickStartGame(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::vector<std::string> RequiredChildPaths() const override;

private:
    void InitYaZhuUI();
    void UpdateUI();
    void UpdaeBingoModel();
    void ShowMapiteCount();
    void ShowJackpot();
    void StepBet(int direction);
    void CloseAfterStart();
    eng::Routine HideTipLater();
    bool initialising_ = false;
    bool started_ = false;
};
