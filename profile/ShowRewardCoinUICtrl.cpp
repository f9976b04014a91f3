/*
 * Shows an earned amount of coins or diamonds, books it and waits for the player to confirm. With
 * a top bar open, the booking waits for Fly, which hands the amount to the bar along with a few
 * flying icons; without one it goes straight into the profile. The confirm button stays hidden
 * until that is done, and pressing it runs the caller's callback and closes the popup.
 */
#include "profile/ShowRewardCoinUICtrl.h"

#include <algorithm>
#include <string>

#include "core/SchudleManger.h"
#include "core/UIManager.h"
#include "core/UIType.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "profile/PlayerGlobalData.h"
#include "profile/TopBarCtrl.h"

using eng::Node;

void ShowRewardCoinUICtrl::Show(int count, int type, eng::Action<> cb) {
    UIManager::instance()->OpenUI(&UIType::ShowRewardCoinUI, [count, type, cb](Node* ui) {
        auto* c = ui ? ui->GetComponent<ShowRewardCoinUICtrl>() : nullptr;
        if (!c) return;
        c->callback = cb;
        // Set before ShowEarnRelust, which may book at once by this type; left at its default of
        // 1, diamonds would be paid as coins.
        c->rewardType = type;
        c->ShowEarnRelust(count);
    });
}
void ShowRewardCoinUICtrl::ShowRewardCoin(int count, eng::Action<> cb) { Show(count, 1, cb); }
void ShowRewardCoinUICtrl::ShowRewardDiamon(int count, eng::Action<> cb) { Show(count, 2, cb); }

void ShowRewardCoinUICtrl::Awake() {
    m_Content.Reset(Find("Content"));
    if (Node* n = Find("Content/GetCount")) m_ReulstRwardCount.Reset(n->GetComponent<eng::Text>());
    m_ReulstSureButton.Reset(Find("Content/Sure"));
    diamonObj.Reset(Find("Content/Diamon"));
    coinObj.Reset(Find("Content/Coin"));
    if (Node* sure = m_ReulstSureButton.Get()) {
        if (auto* b = sure->GetComponent<eng::Button>()) b->onClick.Add(eng::Action<>::Of(this, &ShowRewardCoinUICtrl::OnSure));
        sure->SetActive(false);
    }
}

// Relies on Show having set rewardType before Start runs.
void ShowRewardCoinUICtrl::Start() {
    if (Node* n = diamonObj.Get()) n->SetActive(rewardType == 2);
    if (Node* n = coinObj.Get()) n->SetActive(rewardType == 1);
}

void ShowRewardCoinUICtrl::ShowEarnRelust(int number) {
    amount_ = number;
    if (Node* content = m_Content.Get()) {
        content->rect.scale = {0, 0};
        eng::Tween::Scale(content, 1.0f, m_OpenUIUseTime);
    }
    if (auto* t = m_ReulstRwardCount.Get()) t->text = std::to_string(number);
    if (TopBarCtrl::instance()) {
        // 0.3 s for the opening scale plus a 0.3 s pause, so the icons leave a popup that has
        // finished growing.
        SchudleManger::instance()->Schudle(eng::Action<>::Of(this, &ShowRewardCoinUICtrl::Fly), m_OpenUIUseTime + 0.3f);
        return;
    }
    if (rewardType == 2)
        PlayerGlobalData::AddPlayerDiamonCount(number);
    else
        PlayerGlobalData::AddPlayerCoinCount(number);
    ShowSure();
}

void ShowRewardCoinUICtrl::Fly() {
    // At most five icons fly, whatever the amount: 3 coins send 3, 500 coins send 5. The full
    // amount is booked in one go, not per icon.
    int n = std::min(amount_, 5);
    Node* icon = coinObj ? coinObj->Find("Icon") : nullptr;
    eng::Vec3 from = icon ? icon->GetWorldPosition() : node()->GetWorldPosition();
    if (TopBarCtrl* bar = TopBarCtrl::instance()) {
        if (rewardType == 2)
            bar->FlyObjAddZhuanShi(static_cast<float>(amount_), from, 0.5f, 0.2f, n, nullptr, node());
        else
            bar->FlyObjAddCoin(amount_, from, 0.5f, 0.2f, n, nullptr, node());
    } else if (rewardType == 2) {
        // The bar went away in the 0.6 s before the flight: the reward is still the player's.
        PlayerGlobalData::AddPlayerDiamonCount(amount_);
    } else {
        PlayerGlobalData::AddPlayerCoinCount(amount_);
    }
    // Matches the bar's own flight time, count * delay + time: five icons take 5 * 0.2 + 0.5 = 1.5
    // s, so the button appears as the last one lands.
    SchudleManger::instance()->Schudle(eng::Action<>::Of(this, &ShowRewardCoinUICtrl::ShowSure), n * 0.2f + 0.5f);
}

void ShowRewardCoinUICtrl::ShowSure() {
    if (Node* sure = m_ReulstSureButton.Get()) sure->SetActive(true);
}

void ShowRewardCoinUICtrl::OnSure() {
    // A second press during the closing animation must not run the callback again.
    if (sure_) return;
    sure_ = true;
    if (callback) callback();
    UIManager::instance()->CloseUIAnim(&UIType::ShowRewardCoinUI, true);
}
