#pragma once
#include <vector>

#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace eng {
class Text;
}

// The reward popup: an amount of coins or diamonds flies into the top bar (booked at once), then the
// player confirms.
class ShowRewardCoinUICtrl : public eng::Component {
public:
    static constexpr float m_OpenUIUseTime = 0.3f;

    eng::Ref<eng::Node> m_Content, m_ReulstSureButton, diamonObj, coinObj;
    eng::Ref<eng::Text> m_ReulstRwardCount;
    eng::Action<> callback;
    int rewardType = 1;  // 1 coins, 2 diamonds

    static void ShowRewardCoin(int count, eng::Action<> callback);
    static void ShowRewardDiamon(int count, eng::Action<> callback);
    void ShowEarnRelust(int number);
    void OnSure();

    void Awake() override;
    void Start() override;
    std::vector<std::string> RequiredChildPaths() const override {
        return {"Content", "Content/GetCount", "Content/Sure", "Content/Diamon", "Content/Coin/Icon"};
    }

private:
    static void Show(int count, int type, eng::Action<> callback);
    void Fly();
    void ShowSure();
    int amount_ = 0;
    bool sure_ = false;
};
