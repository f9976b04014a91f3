#pragma once
#include <string>
#include <vector>

#include "bingo/BingoRoundLinks.h"
#include "bingo/RaltoGird.h"
#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {
class Text;
class Button;
}  // namespace eng

// The round screen's overlay for everything around play itself: the 3-2-1 countdown, the ready-go
// before play resumes, the game-over tip, the offer of more time for coins when the clock has run out,
// the rocket offer (a purchase that completes one line on every card) and its flight, and the tip shown
// when the first bonus-pool diamond is collected. The video-bingo overlay derives from it.
class RaltoReadingUICtrl : public eng::Component, public IBingoReadingTip {
public:
    struct Statics {
        eng::Ref<RaltoReadingUICtrl> instance;
    };
    static RaltoReadingUICtrl* instance();

    // The rocket's entry in the purchase product list.
    static constexpr int kHuoJianProductIndex = 14;

    eng::Ref<eng::Node> m_all;
    eng::Ref<eng::Node> m_Reading123;
    eng::Ref<eng::Node> m_ReadGo;
    eng::Ref<eng::Node> m_BuyTime;
    eng::Ref<eng::Text> m_BuyTimeCoinText;
    int m_BuyTimeCount = 0;
    eng::Ref<eng::Node> m_GameOverTip;
    eng::Ref<eng::Node> m_BoundsPoolTip;
    eng::Action<> m_BoundsPoolClose;
    eng::Ref<eng::Node> m_BuyHouJian;
    eng::Ref<eng::Node> m_HuoJianAnimation;
    eng::Ref<eng::Button> m_BuyHuoJianButton;
    int m_BuyHuoJianCount = 0;
    bool m_IsShowBuyTime = true;
    bool isBuyRocketSucess = false;

    // Virtual steps, in their order.
    virtual void ChildAwake() {}
    virtual void ChildStart() {}
    virtual void OnNoBuyHuoJian();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::vector<std::string> RequiredChildPaths() const override;

    void ShowReading123(const eng::Action<>& callback);
    void ShowReadGo(const eng::Action<>& callback);
    void DoGameOver(bool isDirctToGameSumary);
    void ShowGameOver();
    void ShowBuyTime();
    void HideenBuyTime();
    void OnClickBuy10Btn();
    void OnClickBuy20Btn();
    void OnClickBuyClose();
    void OnBuyCoinSucess(int count);
    void ShowBoundPoolTip(const eng::Action<>& callback) override;
    void OnClickStartNow();
    void ShowBuyHuoButton();
    void HideenBuyHuoJianButton();
    void OnClickShowBuyHuoJian();
    void OnBuyHuoJian();
    void BuyHuoJianSucess();
    void ShowHuoJianAnimation(eng::Vec3 startPos, eng::Vec3 endPos, float time, const RaltoGird::CellLine& nodes);

protected:
    void DoOpenBuyTime(float delay);
    // Buys `seconds` for `cost` coins, or opens the coin shop when they are short.
    void BuyTime(int seconds, int cost);
    void Show(eng::Node* n, bool on);

private:
    eng::Routine HuoJianFlight(eng::Ref<eng::Node> rocket, eng::Vec3 endPos, std::vector<eng::Vec3> cellPos,
                               RaltoGird::CellLine nodes, eng::Ref<RaltoGird> owner);
    BingoRoundLinks::Link m_TipLink;
    bool m_StartNowPressed = false;
};
