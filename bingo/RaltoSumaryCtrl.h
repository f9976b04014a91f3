#pragma once
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

// The summary after every round: pays the bingos in diamonds and a full card's jackpot, then one kind
// after the other flies the round's diamonds, coins and experience into the bars (level-ups on the way),
// places the map pieces (with the map's reward), opens the treasure boxes, and offers to continue.
class RaltoSumaryCtrl : public eng::Component {
public:
    static constexpr float m_StartAddLerpTime = 1;
    static constexpr float m_FlyTime = 0.5f;
    static constexpr float m_FlyDelayTime = 0.2f;
    static constexpr int m_FlyMaxCount = 5;
    static constexpr const char* kContinueKey = "GetContiuneBtnTimes";
    static constexpr const char* _mapPath = "Prefabs/XiaoChuBingo/Map/MapPic";

    // What this summary showed the player, as it showed it: the bot and the tests check every balance
    // change against it.
    struct Shown {
        int coins = 0;           // round coins, the jackpot included
        int diamonds = 0;        // round diamonds, the bingo pay included
        int xp = 0;
        int bingos = 0;
        int jackpot = 0;
        int boxCoins = 0;        // all boxes opened
        int mapReward = 0;       // diamonds of a completed map
        int levelUpCoins = 0;    // rewards of the level-up popups
        int levelsGained = 0;
        bool finished = false;   // the buttons are shown
    };

    static RaltoSumaryCtrl* instance();
    static int ContiuneBtnTimes();
    static void SetContiuneBtnTimes(int v);
    const Shown& shown() const { return shown_; }

    eng::Ref<eng::Text> m_BingoCount, m_CoinText, m_ZhuanShiText, m_XpText, m_MapSpriteCount, m_BoxText;
    eng::Ref<eng::Node> m_ToolsList, m_CoinSprite, m_ZhuanShiSprite, m_XpSprite, m_BoxSprite, m_MapStartPos;
    eng::Ref<eng::Node> m_BoxOpenobj, m_BoxOpenAddCountText, _mapParent;
    eng::Ref<eng::Text> _mapNowCount, _mapAllCount, _mapComplishReward;
    eng::Ref<eng::Image> _mapSpriteBackImage;
    eng::Ref<eng::Node> m_ContinueBtn, m_LobbyBtn;
    int StartLevel = 1;
    bool canClickBox = false;

    void OnClickContiuneBtn();
    void OnClickLobbyBtn();
    void BackDating();
    static std::string Format(double number);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::vector<std::string> RequiredChildPaths() const override;

private:
    struct Statics {
        eng::Ref<RaltoSumaryCtrl> instance;
    };
    void InitUI();
    void CreateMap(int mapAllCount);
    void InitMap();
    eng::Routine StartFlyAnimation();
    eng::Routine FlyXp();
    eng::Routine FlyMapSprite();
    eng::Routine FlyCheckBox();
    eng::Routine PlayOpenBoxAmimtaion(int coins);
    // Icons from start to end, `count` of them `delay` apart, shrinking to half size; onLanded per icon.
    void ShowCotiuneFlayObj(eng::Node* tmpl, eng::Vec3 start, eng::Vec3 end, float time, float delay, int count,
                            eng::Action<> onLanded);
    void SetBoxStates(bool open);
    void ShowContiuneButton();
    eng::Node* GetMapSprite(int index) const;
    std::vector<eng::Ref<eng::Node>> mapPieces_;
    int mapSize_ = 0;
    bool waiting_ = false;  // a popup holds the chain
    bool stepRunning_ = false;
    bool leaving_ = false;
    Shown shown_;
};
