#pragma once
#include <vector>

#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace eng {
class Node;
class Button;
}  // namespace eng
class TabsController;

// The lobby's level carousel: pages of level cards moved sideways by the arrows or a drag. A card opens
// its room once the player's level reaches the room's unlock level.
class DatingCenter : public eng::Component, public eng::PointerHandler {
public:
    enum class MoveDir { ToLeft = 0, ToRight = 1 };
    static constexpr const char* lastPos = "lastPosToo";
    static constexpr float disUnit = -1334;
    static constexpr float kDragThreshold = 30;
    static constexpr double kMoveTime = 0.5;
    // The second page is remembered only for players who can use it.
    static constexpr int kSecondPageLevel = 48;

    static DatingCenter* instance();

    bool canChangePage = true;
    eng::Ref<eng::Button> left_Btn, right_Btn;
    eng::Ref<TabsController> light;
    std::vector<eng::Ref<eng::Node>> pages;
    eng::Ref<eng::Node> toMove_Content;
    int maxIndex = 0;
    MoveDir dirMove = MoveDir::ToLeft;
    float startX = 0, endX = 0;
    int currIndex = 0;
    bool isGetFirstPos = false;
    bool moving = false;

    // Room `level` (1-based) opens when the player's level reaches its unlock level.
    static bool CheckLevelIsOpen(int level);
    void OpenLevel(int level);
    void OnLevelClick(int index);
    void OnLockClick(eng::Node* card);
    void OnLeftButtonClick();
    void OnRightButtonClick();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool WantsDrag() const override { return true; }  // a drag over a card pages, it does not press it
    void OnPointerDown(const eng::PointerEvent& e) override;
    void OnDrag(const eng::PointerEvent& e) override;
    void OnPointerUp(const eng::PointerEvent& e) override;
    std::vector<std::string> RequiredChildPaths() const override { return {"Left", "Right", "Light", "GameSelect/Connect"}; }

private:
    struct Statics {
        eng::Ref<DatingCenter> instance;
    };
    void SetUpCards();
    void MoveBy(int step);
    void UpdateArrows();
    void SavePage();
    eng::Routine FinishMove();
};
