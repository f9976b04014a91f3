#pragma once
#include <functional>
#include <vector>

#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

namespace eng {
class Image;
class Slider;
class Text;
class Button;
}  // namespace eng

// The bar along the bottom of the lobby: head picture, level and experience bar, and the button that
// plays a rewarded video for 2 diamonds.
class BottomController : public eng::Component {
public:
    static constexpr float kAdCheckInterval = 2;
    static constexpr int kReloadChecks = 25;
    static constexpr int kEarnDiamonds = 2;

    // The ad orchestrator lives above the profile; the game installs how to reach its rewarded video.
    struct RewardedVideo {
        std::function<bool()> isLoaded;
        std::function<void()> load;
        std::function<void(eng::Action<bool>)> play;  // true: watched to the end
    };
    static void InstallRewardedVideo(RewardedVideo hooks);

    static BottomController* instance();

    eng::Ref<eng::Image> headPic;
    eng::Ref<eng::Slider> levelSlider;
    eng::Ref<eng::Text> m_PlayerLeveText;
    eng::Ref<eng::Button> earn_Btn;
    eng::Ref<eng::Button> moreGame_Btn;
    float timer = 2;
    int timeSec = 20;
    eng::Action<eng::SpritePtr> onChangeHeadPic;

    void UpdateLevel();
    void LerpAddXp(int addNumber, float time);
    eng::Vec3 GetXpPos() const;
    void OnHeadPress();
    void OnEarnPress();
    void OnMoreGamePress();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::vector<std::string> RequiredChildPaths() const override {
        return {"PlayerHeadPic/HeadPic/Image", "PlayerLevel/Progress", "PlayerLevel/PlayerLevel",
                "EarnChipsPopup/EarnButton", "More Game Popup/More_Btn"};
    }

private:
    struct Statics {
        eng::Ref<BottomController> instance;
        RewardedVideo video;
    };
    static Statics& S();
    void OnVideoDone(bool watched);
    void OnHeadPicked(eng::SpritePtr sprite);
    // The running experience-bar animation.
    bool xpMoving_ = false;
    float xpFrom_ = 0, xpTo_ = 0, xpTime_ = 0, xpStart_ = 0;
};
