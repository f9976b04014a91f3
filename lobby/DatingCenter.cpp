/*
 * Runs a row of level-card pages that slides sideways, and opens the room of a tapped card once
 * the player's level reaches its unlock level. Setup collects the pages and wires the arrows and
 * cards; the start step then shifts the row to the stored page and matches arrows and tabs to it.
 * Arrow taps and finished drags both change currIndex and go through MoveBy, which undoes a step
 * past either end or starts the slide. The moving flag is shared by all of them and blocks a new
 * page change until FinishMove has updated the tabs, the stored page and the arrows.
 */
#include "lobby/DatingCenter.h"

#include <algorithm>

#include "core/GameModeSwitch.h"
#include "core/SoundManager.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Ease.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "profile/PlayerGlobalData.h"
#include "widgets/TabsController.h"

using eng::Node;

DatingCenter* DatingCenter::instance() { return eng::Runtime::Current().Statics<Statics>().instance.Get(); }

bool DatingCenter::CheckLevelIsOpen(int level) {
    // The range check comes first because the table is read at level - 1: level 0 would index -1.
    if (level < 1 || level > PlayerGlobalData::allPassLength) return false;
    return PlayerGlobalData::PlayerCurrentLevel() >= PlayerGlobalData::lockPassLevel[level - 1];
}

void DatingCenter::Awake() {
    eng::Runtime::Current().Statics<Statics>().instance.Reset(this);
    auto button = [&](const char* path) {
        Node* n = Find(path);
        return eng::Ref<eng::Button>(n ? n->GetComponent<eng::Button>() : nullptr);
    };
    left_Btn = button("Left");
    right_Btn = button("Right");
    if (Node* n = Find("Light")) light.Reset(n->GetComponent<TabsController>());
    toMove_Content.Reset(Find("GameSelect/Connect"));
    if (Node* row = toMove_Content.Get())
        for (auto& p : row->children()) pages.emplace_back(p.get());
    // With no pages this gives 0, not -1, so the clamp in Start keeps a valid range.
    maxIndex = std::max(0, static_cast<int>(pages.size()) - 1);
    if (auto* b = left_Btn.Get()) b->onClick.Add(eng::Action<>::Of(this, &DatingCenter::OnLeftButtonClick));
    if (auto* b = right_Btn.Get()) b->onClick.Add(eng::Action<>::Of(this, &DatingCenter::OnRightButtonClick));
    SetUpCards();
}

namespace {
// A locked room's face (its picture, title and the jackpot pill over its top edge) is dimmed as one, so the
// pill does not show half bright above the card's edge and half dim below it.
void DimCard(Node* face, bool locked) {
    if (!face) return;
    auto* group = face->GetComponent<eng::CanvasGroup>();
    // An open card needs no group, but one it already carries has its tint put back to white
    // below.
    if (!group && !locked) return;
    if (!group) group = face->AddComponent<eng::CanvasGroup>();
    group->tint = locked ? eng::Color{0.38f, 0.42f, 0.6f, 1} : eng::Color{1, 1, 1, 1};
}
}  // namespace

// Called once, from Awake: it adds click handlers and removes none. Each card is expected to hold
// its playable face as child 0 and its lock cover as child 1.
void DatingCenter::SetUpCards() {
    int before = 0;  // cards of the page before: every page holds the same number
    for (std::size_t k = 0; k < pages.size(); ++k) {
        Node* list = pages[k] ? pages[k]->Find("Level") : nullptr;
        if (!list) continue;
        for (std::size_t i = 0; i < list->childCount(); ++i) {
            // Zero-based room index across pages: with 8 cards a page, card 3 of page 1 gives 1 *
            // 8 + 3 = 11, which OnLevelClick turns into room 12.
            int x = static_cast<int>(k) * before + static_cast<int>(i);
            if (x >= PlayerGlobalData::allPassLength) return;
            Node* card = list->GetChild(i);
            Node* play = card->GetChild(0);
            Node* lock = card->GetChild(1);
            auto* playBtn = play ? play->GetComponent<eng::Button>() : nullptr;
            int unlock = PlayerGlobalData::lockPassLevel[x];
            const bool locked = PlayerGlobalData::PlayerCurrentLevel() < unlock;
            DimCard(play, locked);
            if (locked) {
                if (playBtn) playBtn->interactable = false;
                if (lock) {
                    lock->SetActive(true);
                    if (auto* lb = lock->GetComponent<eng::Button>()) {
                        lb->interactable = true;
                        eng::Ref<Node> cover(lock);
                        eng::Ref<DatingCenter> self(this);
                        lb->onClick.Add([self, cover] {
                            if (auto* c = self.Get()) c->OnLockClick(cover.Get());
                        });
                    }
                    if (Node* label = lock->GetChild(0))
                        if (auto* t = label->GetComponentInChildren<eng::Text>(true)) t->text = std::to_string(unlock);
                }
            } else {
                if (playBtn) {
                    playBtn->interactable = true;
                    eng::Ref<DatingCenter> self(this);
                    playBtn->onClick.Add([self, x] {
                        if (auto* c = self.Get()) c->OnLevelClick(x);
                    });
                }
                if (lock) lock->SetActive(false);
            }
        }
        before = static_cast<int>(list->childCount());
    }
}

void DatingCenter::Start() {
    int stored = runtime().prefs().GetInt(lastPos, 0);
    currIndex = std::clamp(stored, 0, maxIndex);
    // Placed at once, without a tween: a stored page 1 moves the row by -1334.
    if (Node* row = toMove_Content.Get()) row->rect.anchoredPosition.x += disUnit * currIndex;
    UpdateArrows();
    if (auto* l = light.Get()) l->InitTabs(static_cast<int>(pages.size()), currIndex);
}

void DatingCenter::OnDestroy() {
    auto& slot = eng::Runtime::Current().Statics<Statics>().instance;
    // If another instance has registered itself since, its entry is left in place.
    if (slot.Get() == this || !slot) slot.Reset(nullptr);
}

void DatingCenter::OpenLevel(int level) {
    if (CheckLevelIsOpen(level)) {
        // The room id is set before the switch is called, so it is already current when the room
        // opens.
        PlayerGlobalData::gameNowrRoomId() = level;
        if (auto* sw = IGameModeSwitch::Get()) sw->OpenGameMianByLevel(level, nullptr);
    } else {
    }
}

void DatingCenter::OnLevelClick(int index) { OpenLevel(index + 1); }

void DatingCenter::OnLockClick(Node* card) {
    if (card) eng::Tween::ShakePosition(card, 0.3, 20);
    SoundManager::instance()->PlayBingoSound(SoundType::daub_wrong);
}

void DatingCenter::OnLeftButtonClick() {
    // Tested before currIndex changes, since FinishMove reads currIndex when the running slide
    // ends.
    if (moving) return;
    dirMove = MoveDir::ToLeft;
    moving = true;
    --currIndex;
    MoveBy(-1);
}

void DatingCenter::OnRightButtonClick() {
    if (moving) return;
    dirMove = MoveDir::ToRight;
    moving = true;
    ++currIndex;
    MoveBy(1);
}

// The gesture starts where the pointer went down: with a mouse the first move event may already be far
// from it, and a drag measured from there would come out short.
void DatingCenter::OnPointerDown(const eng::PointerEvent& e) {
    isGetFirstPos = true;
    startX = e.canvas.x;
}

void DatingCenter::OnDrag(const eng::PointerEvent& e) {
    // Only a gesture that brought no pointer-down takes its start from the first drag event.
    if (!isGetFirstPos) {
        isGetFirstPos = true;
        startX = e.canvas.x;
    }
}

void DatingCenter::OnPointerUp(const eng::PointerEvent& e) {
    if (!isGetFirstPos) return;
    // Cleared before the moving test, so a gesture released during a slide is dropped, not kept
    // for later.
    isGetFirstPos = false;
    endX = e.canvas.x;
    if (moving) return;
    float d = endX - startX;
    int step = 0;
    // Dragging right brings back the previous page. Pressing at 400 and releasing at 350 gives
    // -50, hence step 1; a distance of exactly 30 does nothing.
    if (d > kDragThreshold) {
        step = -1;
        dirMove = MoveDir::ToLeft;
    } else if (d < -kDragThreshold) {
        step = 1;
        dirMove = MoveDir::ToRight;
    }
    if (step == 0) return;
    currIndex += step;
    MoveBy(step);
}

void DatingCenter::MoveBy(int step) {
    moving = true;
    // A step past the end is taken back here and the flag released, as no FinishMove will run to
    // do it.
    if (currIndex > maxIndex) {
        currIndex = maxIndex;
        moving = false;
        return;
    }
    if (currIndex < 0) {
        currIndex = 0;
        moving = false;
        return;
    }
    Node* row = toMove_Content.Get();
    if (!row) {
        moving = false;
        return;
    }
    eng::Vec3 p = row->GetLocalPosition();
    // The target is relative to where the row is now, so the row must be at rest: a slide begun
    // halfway would stop between pages.
    eng::Tween::LocalMove(row, {p.x + disUnit * step, 0, 0}, kMoveTime)->SetEase(eng::Ease::InOutQuad);
    StartRoutine(FinishMove());
}

eng::Routine DatingCenter::FinishMove() {
    // Waits as long as the tween runs, so input reopens when the row should have arrived.
    co_await eng::Wait(kMoveTime);
    if (auto* l = light.Get()) l->ShowTabs(currIndex, true);
    SavePage();
    UpdateArrows();
    moving = false;
}

void DatingCenter::SavePage() {
    // Only page index 1 is ever stored as such; any other page, or a player below level 48, stores
    // 0.
    bool keep = PlayerGlobalData::PlayerCurrentLevel() >= kSecondPageLevel && currIndex == 1;
    runtime().prefs().SetInt(lastPos, keep ? 1 : 0);
}

void DatingCenter::UpdateArrows() {
    // With a single page both ends are index 0, so both arrows are hidden.
    if (auto* b = left_Btn.Get()) b->node()->SetActive(currIndex != 0);
    if (auto* b = right_Btn.Get()) b->node()->SetActive(currIndex != maxIndex);
}
