/*
 * Looks up its widgets in Awake, fills them from the stored profile in Start, then lets Update
 * drive two separate jobs: the slide of the experience bar and a regular poll of the rewarded
 * video. The video is reached through installed hooks, which may be empty and are tested before
 * each call. A finished video returns through OnVideoDone, which delays the payment and pushes the
 * poll counter to its limit to request the next load. Widgets are tested before use, so a missing
 * node only disables its own part.
 */
#include "profile/BottomController.h"

#include <algorithm>

#include "core/SchudleManger.h"
#include "core/UIManager.h"
#include "core/UIType.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "profile/PlayerGlobalData.h"
#include "profile/PlayerHeadPicUICtrl.h"
#include "profile/TopBarCtrl.h"

using eng::Node;

BottomController::Statics& BottomController::S() { return eng::Runtime::Current().Statics<Statics>(); }
void BottomController::InstallRewardedVideo(RewardedVideo hooks) { S().video = std::move(hooks); }
BottomController* BottomController::instance() { return S().instance.Get(); }

void BottomController::Awake() {
    // The first live bar keeps the slot; a second one neither replaces it nor clears it in
    // OnDestroy.
    if (!S().instance) S().instance.Reset(this);
    auto button = [&](const char* path) {
        Node* n = Find(path);
        return eng::Ref<eng::Button>(n ? n->GetComponent<eng::Button>() : nullptr);
    };
    if (Node* n = Find("PlayerHeadPic/HeadPic/Image")) {
        headPic.Reset(n->GetComponent<eng::Image>());
        // The head button is the picture's frame around it.
        Node* frame = n->parent() ? n->parent()->parent() : nullptr;
        if (auto* b = frame ? frame->GetComponent<eng::Button>() : nullptr)
            b->onClick.Add(eng::Action<>::Of(this, &BottomController::OnHeadPress));
    }
    if (Node* n = Find("PlayerLevel/Progress")) levelSlider.Reset(n->GetComponent<eng::Slider>());
    if (Node* n = Find("PlayerLevel/PlayerLevel")) m_PlayerLeveText.Reset(n->GetComponent<eng::Text>());
    earn_Btn = button("EarnChipsPopup/EarnButton");
    moreGame_Btn = button("More Game Popup/More_Btn");
    if (auto* b = earn_Btn.Get()) {
        b->onClick.Add(eng::Action<>::Of(this, &BottomController::OnEarnPress));
        // Stays unclickable until a poll finds a loaded video. The timer starts at the full
        // interval, so the first Update already polls.
        b->interactable = false;
    }
    if (auto* b = moreGame_Btn.Get()) {
        b->onClick.Add(eng::Action<>::Of(this, &BottomController::OnMoreGamePress));
        b->node()->SetActive(false);
    }
}

void BottomController::Start() {
    PlayerGlobalData::SetHeadPicSprite(headPic.Get());
    UpdateLevel();
}

void BottomController::OnDestroy() {
    if (S().instance.Get() == this) S().instance.Reset(nullptr);
}

void BottomController::UpdateLevel() {
    // Ends a running slide, or the next Update would overwrite the value set here.
    xpMoving_ = false;
    if (auto* s = levelSlider.Get()) s->SetValueWithoutNotify(PlayerGlobalData::GetLevelProgress());
    if (auto* t = m_PlayerLeveText.Get()) t->text = "Lv." + std::to_string(PlayerGlobalData::PlayerCurrentLevel());
}

void BottomController::LerpAddXp(int addNumber, float time) {
    // Taken before the XP is stored, otherwise addNumber would count twice. At level 1 with 50 XP,
    // adding 30 gives 80 / 200 = 0.4.
    float target = PlayerGlobalData::GetLevelProgress(PlayerGlobalData::PlayerXpNumber() + addNumber);
    PlayerGlobalData::AddPlayerXpNumber(addNumber);
    auto* s = levelSlider.Get();
    xpFrom_ = s ? s->value() : 0;
    // 190 + 30 XP at level 1 would be 1.1, so the bar stops at full; the level itself is not
    // raised here.
    xpTo_ = std::min(target, 1.f);
    xpTime_ = time;
    xpStart_ = static_cast<float>(runtime().time());
    xpMoving_ = true;
}

eng::Vec3 BottomController::GetXpPos() const {
    Node* n = m_PlayerLeveText ? m_PlayerLeveText->node() : nullptr;
    return n ? n->GetWorldPosition() : eng::Vec3{};
}

void BottomController::Update() {
    if (xpMoving_) {
        float elapsed = static_cast<float>(runtime().time()) - xpStart_;
        float t = xpTime_ > 0 ? std::clamp(elapsed / xpTime_, 0.f, 1.f) : 1.f;
        if (auto* s = levelSlider.Get()) s->SetValueWithoutNotify(xpFrom_ + (xpTo_ - xpFrom_) * t);
        // By now t has been clamped to 1, so the bar already stands at its target.
        if (elapsed > xpTime_) xpMoving_ = false;
    }
    timer += static_cast<float>(runtime().clock.deltaTime);
    if (timer >= kAdCheckInterval) {
        timer = 0;
        auto& video = S().video;
        if (auto* b = earn_Btn.Get()) b->interactable = video.isLoaded && video.isLoaded();
        // Counts polls, not seconds: from 20 it takes five polls to reach the first load check,
        // and later checks are 25 polls apart.
        ++timeSec;
    }
    // Sits outside the poll block so that a counter raised by OnVideoDone is acted on in the next
    // Update.
    if (timeSec >= kReloadChecks) {
        timeSec = 0;
        auto& video = S().video;
        if (!(video.isLoaded && video.isLoaded()) && video.load) video.load();
    }
}

void BottomController::OnEarnPress() {
    auto& video = S().video;
    if (!video.play) return;
    video.play(eng::Action<bool>::Of(this, &BottomController::OnVideoDone));
}

void BottomController::OnVideoDone(bool watched) {
    // The bar may be destroyed before the delayed call runs, so the lambda holds a Ref and tests
    // it.
    eng::Ref<BottomController> self(this);
    SchudleManger::instance()->Schudle(
        [self, watched] {
            BottomController* bar = self.Get();
            if (watched) {
                TopBarCtrl* top = TopBarCtrl::instance();
                if (top && bar && bar->earn_Btn) {
                    top->FlyObjAddZhuanShi(kEarnDiamonds, bar->earn_Btn->node()->GetWorldPosition(), 0.5f, 0.2f, 2,
                                           [] {}, bar->node());
                } else {
                    // No bar to fly into: the reward is booked all the same.
                    PlayerGlobalData::AddPlayerDiamonCount(kEarnDiamonds);
                }
            }
            if (bar) bar->timeSec = kReloadChecks;
        },
        0.1f);
}

void BottomController::OnHeadPress() {
    PlayerHeadPicUICtrl::SelectHeadPic(eng::Action<eng::SpritePtr>::Of(this, &BottomController::OnHeadPicked));
}

void BottomController::OnHeadPicked(eng::SpritePtr sprite) {
    if (!sprite) {
        eng::Log("sprite == null");
        return;
    }
    // Kept for the run so that SetHeadPicSprite gives the same picture to images set up later.
    PlayerGlobalData::headPicSprite() = sprite;
    if (auto* img = headPic.Get()) img->sprite = sprite;
    if (onChangeHeadPic) onChangeHeadPic(sprite);
}

void BottomController::OnMoreGamePress() { UIManager::instance()->OpenUI(&UIType::moreGameUI); }
