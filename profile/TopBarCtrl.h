#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {
class Text;
class Button;
}  // namespace eng

// Which look a bar has: the lobby's, or the one of the bet screen and the summary.
enum class TopBarType { Dating = 0, Ralto = 1 };

// The bar across the top of the lobby, the bet screen and the summary: coins, diamonds and power-ups,
// the shop and settings buttons, and the animation of every gain. Gains are booked in the profile the
// moment they are announced; the animation only catches the display up.
//
// Bars stack in the order they were made: the newest live one is current, and when it closes the live
// bar below it becomes current again, refreshed from the profile (so the lobby never shows a balance
// from before a payout made on a screen over it).
class TopBarCtrl : public eng::Component {
public:
    // The current bar, or null when no screen with a bar is open.
    static TopBarCtrl* instance();
    // The bar that was current before it, or null.
    static TopBarCtrl* lastInstance();

    // The power-up count lives in the bingo store above the profile; the game installs how to read it.
    static void SetPowerCountSource(std::function<int()> source);
    // Pages of the coin and diamond shop are chosen by its own controller, which lives above the profile;
    // the game installs how to switch it (1 coins, 2 diamonds).
    static void SetShopPageSetter(std::function<void(eng::Node&, int)> setter);

    TopBarType topBarType() const { return m_TopBartype; }
    void SettopBarType(TopBarType t) { m_TopBartype = t; }

    void InitTopBarData();
    void LerpAddCoin(int addNumber, float time);
    void LerpAddZhuanShi(float addNumber, float time);
    void FlyObjAddCoin(int addcount, eng::Vec3 startPos, float time, float delay, int count,
                       eng::Action<> callback, eng::Node* parent = nullptr);
    void FlyObjAddZhuanShi(float addcount, eng::Vec3 startPos, float time, float delay, int count,
                           eng::Action<> callback, eng::Node* parent = nullptr);
    // count copies of prefab fly from startPos to endPos shrinking to half size; callback after each copy.
    void ShowCotiuneFlayObj(eng::Node* prefab, eng::Vec3 startPos, eng::Vec3 endPos, float time, float delay,
                            int count, eng::Action<> callback, eng::Node* parent = nullptr);
    // The same, scaling to endScale; callback once after the last copy.
    void ShowCotiuneFlayObj(eng::Node* prefab, eng::Vec3 startPos, eng::Vec3 endPos, float endScale, float time,
                            float delay, int count, eng::Action<> callback, eng::Node* parent = nullptr);
    static std::string Format(double number);
    static std::string FormatZhuanshi(double number);
    // Opens the coin and diamond shop on a page (1 coins, 2 diamonds); for any screen that sends the player there.
    static void OpenShop(int page);
    // The summary switches the buttons off while it pays out.
    void SetButtonsInteractable(bool on);

    eng::Node* coinIcon() const { return m_CoinIcon.Get(); }
    eng::Node* zhanshiIcon() const { return m_DiamonIcon.Get(); }
    eng::Node* powerIcon() const { return powerIcon_.Get(); }

    void OnClickAddCoin();
    void OnClickAddDiamon();
    void OnClickSet();
    void OnClickBuyPower();

    void Awake() override;
    void OnDestroy() override;
    std::vector<std::string> RequiredChildPaths() const override;

private:
    struct Statics {
        std::vector<eng::Ref<TopBarCtrl>> bars;  // creation order; the newest live one is current
        std::function<int()> powerCount;
        std::function<void(eng::Node&, int)> shopPage;
    };
    static Statics& S();
    void RiseAddText(eng::Node* tmpl, const std::string& text);

    TopBarType m_TopBartype = TopBarType::Dating;
    eng::Ref<eng::Text> coinText, daimText, m_PowerText;
    eng::Ref<eng::Node> coinPos, zhuanShiPos, m_CoinIcon, m_DiamonIcon, m_CoinAddText, m_DiamonAddText, m_Power,
        powerIcon_;
    std::vector<eng::Ref<eng::Button>> buttons_;
};
