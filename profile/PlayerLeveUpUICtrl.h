#pragma once
#include <vector>

#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {
class Text;
}

enum class ShowType { Coins = 0, Daim = 1, All = 2 };

// Shows a number as a row of big digits that grows in, then tells the caller.
class PlayerLevelShow : public eng::Component {
public:
    eng::Ref<eng::Node> gridParent;   // "EffectAim": holds the digits
    eng::Ref<eng::Node> imagePrefab;  // "Prefabs": one digit, hidden
    eng::Action<> overEffect;
    std::vector<eng::Ref<eng::Node>> numImage;

    void ShowLevelNum(int num, eng::Action<> over);
    void Awake() override;
    std::vector<std::string> RequiredChildPaths() const override { return {"EffectAim", "Prefabs"}; }

private:
    eng::Routine Show();
};

// The level-up popup: the new level in big digits, then the level's reward booked through the top bar;
// it closes itself after 4 s and cannot be closed earlier.
class PlayerLeveUpUICtrl : public eng::Component {
public:
    static constexpr float kLifeTime = 4.0f;
    static constexpr float kFadeOutAt = 3.5f;
    static constexpr float kRewardCountTime = 1.8f;

    ShowType showType = ShowType::Coins;
    eng::Vec3 rewards{};
    eng::Ref<PlayerLevelShow> playerLevelShow;
    eng::Ref<eng::Node> m_CoinPrefabFly, m_DiamPrefabFly, m_CoinPrefaShow, m_DiamPrefabShow;
    eng::Ref<eng::Text> m_CoinPrefaShowText, m_DiamPrefabShowText;
    eng::Action<> onFinishCallback;

    static void ShowPlayerLevelUpUI(eng::Vec3 reward, int level, eng::Action<> callback);
    void ShowPlayerLevelUp(eng::Vec3 reward, int level);
    void CompleteShowLevelNum();

    void Awake() override;
    void Start() override;
    std::vector<std::string> RequiredChildPaths() const override {
        return {"PlayerLevel", "Coin", "Dima", "ReWard/Coins", "ReWard/Daim"};
    }

private:
    void Finish();
    void FadeOut();
    eng::Routine PayBoth(int coins, float diamonds);
    bool finished_ = false;
};
