#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bingo/BingoRoundLinks.h"
#include "bingo/BingoTypes.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace eng {
class Image;
class Slider;
class Text;
class Button;
}  // namespace eng

// Ball look by number range: the template index of the ball.
enum class BallColor : int { BallB = 0, BallI = 1, BallN = 2, BallG = 3, Ball0 = 4 };

// Which tip of the power meter shows (the child index under "Power/PowerTip"); None shows no tip.
enum class PowerTipType : int { NoPower = 0, Charging = 1, CoolDown = 2, PowerUp = 3, None = 4 };

// The round screen's heads-up display: the called ball, the round clock with its gain and loss effects,
// the power meter, the bonus pool (five diamond slots, the 24-hour window and the pool's coins), the
// bingo effects and the small rewards that float off a daubed cell. It also holds the fly templates of
// every item, which the cells copy to show what lies on them. The video-bingo ball caller derives from
// it and replaces the three virtual steps.
class BingoToolUiCtrl : public eng::Component, public IBingoHud {
public:
    struct Statics {
        eng::Ref<BingoToolUiCtrl> instance;
    };
    static BingoToolUiCtrl* instance();

    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kBunsWindowTicks = 24LL * 3600 * kTicksPerSecond;

    // Fields in their order.
    std::array<eng::Ref<eng::Node>, 5> m_BallPrefabs;
    eng::Ref<eng::Node> m_BallShowPos;
    eng::Ref<eng::Node> m_CurrentBall;
    eng::Ref<eng::Node> m_BallAnimaTionCreatePos;
    eng::Ref<eng::Node> m_BallAnimaTionDestroyPos;
    eng::Ref<eng::Node> m_BallBackGround;
    bool m_BallBackgroundIsRota = false;
    eng::Vec3 m_BallBackgroundRotaSpeed{0, 0, -30};
    eng::Ref<eng::Node> moveSelecdStartPos;
    eng::Ref<eng::Node> coinPrefab, xpPrefab, diamonPrefab, addXpPrefab, addCoinPrefab, bingoEffectPrefab,
        bingoPrefab, boxPrefab, addTimePrefab, auto1Prefab, auto2Prefab, auto3Prefab, auto4Prefab, zhuanShiPrefab,
        mapSpirte, addBall_1Prefab;
    eng::Ref<eng::Node> m_TempObjParent;
    eng::Ref<eng::Node> m_BunsPooL;
    eng::Ref<eng::Node> m_BunsDiamonList;
    eng::Ref<eng::Text> m_BunsTimeText;
    std::int64_t m_FirstGetDiaminTime = 0;  // ticks
    bool m_IsShowBunsTime = false;
    std::int64_t m_BunsTimeSpan = 0;  // ticks left in the window
    float m_CurrentBounUpTextTime = 0;
    std::int64_t m_TotalTimeSpan = kBunsWindowTicks;
    eng::Ref<eng::Text> m_BunsCoinText;
    eng::Ref<eng::Node> m_BunsAddCoinText;
    eng::Ref<eng::Node> m_Power;
    eng::Ref<eng::Node> m_PowerCoin;
    eng::Ref<eng::Node> m_PowerTips;
    eng::Ref<eng::Slider> m_ChargingSlider;
    eng::Ref<eng::Slider> m_CoolDownSlider;
    eng::Ref<eng::Image> m_NoPowerImage;
    eng::Ref<eng::Image> m_PowerIcon;
    eng::Ref<eng::Node> m_PowerIconShown;  // the copy of the item picture the meter shows
    ItemType m_CurrentType = ItemType::None;
    eng::Ref<eng::Text> m_TimeText;
    eng::Ref<eng::Node> m_ReduceTimeEffect;
    eng::Ref<eng::Node> m_AddTimeEffect;
    eng::Ref<eng::Button> m_BackHomeBtn;
    eng::Ref<eng::Node> m_BingoEffectParent;
    std::vector<eng::Ref<eng::Node>> m_BingoEffectPrefabs;
    eng::Ref<eng::Node> backgroundImage;
    eng::Ref<eng::Node> sliderBack;

    eng::Node* powerIcon() const { return m_PowerCoin.Get(); }

    // Virtual steps, in their order (the video-bingo ball caller replaces them).
    virtual void ChildAwake() {}
    virtual void ChildStart() {}
    virtual void SetAutoPool(bool v) {}

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::vector<std::string> RequiredChildPaths() const override;
    std::shared_ptr<eng::Component> Clone() const override { return nullptr; }

    void InitToolsUI();
    void OnClickBackHomeBtn();

    // Ball caller.
    static BallColor ColorOfNumber(int number);
    void ShowCurrentNumber(int number, bool isShowAnimation);
    eng::Node* CreateBall(BallColor color, int number);
    eng::Node* CreateBall(int number);

    // Clock.
    static std::string TimeText(int time);
    void ShowTime(int time);
    void ShowTimeAddEffect(int count) override;
    void ShowTimeReduceEffect(int count);
    void ShowTimeEffect(int count, eng::Node* prefab);

    // Power meter.
    void ChangeToolsIcon(ItemType type);
    void ShowPowerCharge(float value);
    void ShowPowerUp();
    void ShowCoolDown();
    void ShowNoPower();
    void HelpAddPower(bool open);
    void ShowPowerTip(PowerTipType type);
    void LerpSlider(eng::Slider* slider, float value, float time);
    // The tip on show, for anyone who asks what the meter says.
    PowerTipType shownTip() const { return m_ShownTip; }

    // Fly effects.
    eng::Node* GetFlyPreFabByItemType(ItemType type) override;
    void ShowFlayAdd(eng::Vec3 startPos, eng::Node* prefab, const std::string& showText) override;
    void ShowFlyXp(eng::Vec3 startPos, int cout) override;
    void ShowFlyCoin(eng::Vec3 startPos, int count) override;
    void ShowFlyDiamon(eng::Vec3 startPos) override;
    void ShowBingoEffect(eng::Vec3 pos, int index);

    // Bonus pool.
    void ShowBunsAddCoinEffect(int count);
    void ResetBunsDiamonData();
    void RefreshBunsCoinText();
    void SetBunsHue(int slot, bool covered);

protected:
    // The round screen this HUD belongs to (its top node).
    eng::Node* RoundScreen() const;

private:
    eng::Routine LerpSliderRoutine(eng::Ref<eng::Slider> slider, float value, float time);
    void ShowNewPowerIcon();
    void SetIconPicture(eng::Node* from, eng::Color tint);
    void FlyItemIcon(eng::Node* copy, eng::Vec3 startPos);
    void TintPowerIcon(eng::Color tint);
    void RefreshBunsTime();
    BingoRoundLinks::Link m_HudLink;
    PowerTipType m_ShownTip = PowerTipType::None;
    ItemType m_IconShowsType = ItemType::None;
    std::uint32_t m_IconSwap = 0;  // stops a late icon change from an older cool-down
};
