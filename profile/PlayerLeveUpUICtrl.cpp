/*
 * Plays the level-up popup on a fixed timetable and pays the level's reward on the way.
 * ShowPlayerLevelUpUI opens it, and ShowPlayerLevelUp keeps the reward and starts the digit row.
 * When the digits have been shown, the row calls back into CompleteShowLevelNum, which reveals the
 * amounts and books them. Independently of that chain, Awake schedules the fade-out at 3.5 s and
 * Finish at 4 s, so the digits and payment must fit inside that time.
 */
#include "profile/PlayerLeveUpUICtrl.h"

#include <string>

#include "core/SchudleManger.h"
#include "core/SoundManager.h"
#include "core/UIManager.h"
#include "core/UIType.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Ease.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "profile/BottomController.h"
#include "profile/PlayerGlobalData.h"
#include "profile/TopBarCtrl.h"

using eng::Node;

namespace {
// Books through the current bar, or straight into the profile when no screen with a bar is open.
void PayCoins(int coins) {
    // LerpAddCoin books the amount into the profile itself, so just one branch may add it; running
    // both would pay twice.
    if (TopBarCtrl* bar = TopBarCtrl::instance())
        bar->LerpAddCoin(coins, PlayerLeveUpUICtrl::kRewardCountTime);
    else
        PlayerGlobalData::AddPlayerCoinCount(coins);
}
void PayDiamonds(float diamonds) {
    if (TopBarCtrl* bar = TopBarCtrl::instance())
        bar->LerpAddZhuanShi(diamonds, PlayerLeveUpUICtrl::kRewardCountTime);
    else
        PlayerGlobalData::AddPlayerDiamonCount(diamonds);
}
}  // namespace

void PlayerLevelShow::Awake() {
    gridParent.Reset(Find("EffectAim"));
    imagePrefab.Reset(Find("Prefabs"));
    if (Node* p = imagePrefab.Get()) p->SetActive(false);
}

void PlayerLevelShow::ShowLevelNum(int num, eng::Action<> over) {
    overEffect = over;
    Node* grid = gridParent.Get();
    Node* tmpl = imagePrefab.Get();
    if (!grid || !tmpl) return;
    std::string digits = std::to_string(num);
    // Digits sit 0.9 of a template width apart, so neighbours overlap slightly.
    float step = tmpl->rect.sizeDelta.x * 0.9f;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        Node* d = eng::Clone(*tmpl, grid);
        d->name = std::string(1, digits[i]);
        // Centres the row on the parent. With a template 100 wide the step is 90, so the three
        // digits of 125 land at -90, 0 and 90, and a single digit lands at 0.
        d->rect.anchoredPosition = {(static_cast<float>(i) - (digits.size() - 1) / 2.f) * step, 0};
        if (auto* t = d->GetComponentInChildren<eng::Text>(true)) t->text = std::string(1, digits[i]);
        // Built hidden; Show reveals the whole row at once.
        d->SetActive(false);
        numImage.emplace_back(d);
    }
    StartRoutine(Show());
}

eng::Routine PlayerLevelShow::Show() {
    co_await eng::Wait(0.1);
    if (Node* grid = gridParent.Get()) eng::Tween::Scale(grid, 1.0f, 1.1)->SetEase(eng::Ease::OutCubic);
    co_await eng::Wait(0.3);
    for (auto& d : numImage)
        if (Node* n = d.Get()) n->SetActive(true);
    co_await eng::Wait(1.1);
    if (overEffect) overEffect();
}

void PlayerLeveUpUICtrl::ShowPlayerLevelUpUI(eng::Vec3 reward, int level, eng::Action<> callback) {
    UIManager::instance()->OpenUI(&UIType::RaltoPayerUpLevel, [reward, level, callback](Node* ui) {
        auto* c = ui ? ui->GetComponent<PlayerLeveUpUICtrl>() : nullptr;
        if (!c) return;
        c->ShowPlayerLevelUp(reward, level);
        c->onFinishCallback = callback;
    });
}

void PlayerLeveUpUICtrl::Awake() {
    if (Node* n = Find("PlayerLevel")) playerLevelShow.Reset(n->GetComponent<PlayerLevelShow>());
    m_CoinPrefabFly.Reset(Find("Coin"));
    m_DiamPrefabFly.Reset(Find("Dima"));
    m_CoinPrefaShow.Reset(Find("ReWard/Coins"));
    m_DiamPrefabShow.Reset(Find("ReWard/Daim"));
    // The amount text is expected on the first child of each reward node.
    auto firstText = [](Node* n) {
        Node* first = n ? n->GetChild(0) : nullptr;
        return eng::Ref<eng::Text>(first ? first->GetComponent<eng::Text>() : nullptr);
    };
    m_CoinPrefaShowText = firstText(m_CoinPrefaShow.Get());
    m_DiamPrefabShowText = firstText(m_DiamPrefabShow.Get());
    if (Node* n = m_CoinPrefaShow.Get()) n->SetActive(false);
    if (Node* n = m_DiamPrefabShow.Get()) n->SetActive(false);
    SchudleManger::instance()->Schudle(eng::Action<>::Of(this, &PlayerLeveUpUICtrl::Finish), kLifeTime);
    // Fading needs a CanvasGroup, so one is added when the layout has none. Alpha starts at 0 to
    // make the popup fade in over openUIUseTime.
    auto* group = node()->GetComponent<eng::CanvasGroup>();
    if (!group) group = node()->AddComponent<eng::CanvasGroup>();
    group->alpha = 0;
    eng::Tween::Fade(node(), 1, PlayerGlobalData::openUIUseTime);
    SchudleManger::instance()->Schudle(eng::Action<>::Of(this, &PlayerLeveUpUICtrl::FadeOut), kFadeOutAt);
}

void PlayerLeveUpUICtrl::Start() { SoundManager::instance()->PlayBingoSound(SoundType::slots_level_up); }

void PlayerLeveUpUICtrl::FadeOut() {
    // The fade takes the remaining 0.5 s (4.0 - 3.5), so it ends as Finish closes the popup.
    if (node()) eng::Tween::Fade(node(), 0, kLifeTime - kFadeOutAt);
}

void PlayerLeveUpUICtrl::Finish() {
    if (finished_) return;
    finished_ = true;
    // Copied to a local so that nothing after Close has to read a member of this popup, which may
    // be torn down by then.
    auto done = onFinishCallback;
    // Closed before the caller hears of it: a caller that opens the next level-up at once must get a new
    // popup, not this one on its way out.
    UIManager::instance()->Close(&UIType::RaltoPayerUpLevel, true);
    if (BottomController* bottom = BottomController::instance()) bottom->UpdateLevel();
    if (done) done();
}

void PlayerLeveUpUICtrl::ShowPlayerLevelUp(eng::Vec3 reward, int level) {
    // Must be set before the digits start, since CompleteShowLevelNum reads it back when they are
    // done.
    rewards = reward;
    int kind = static_cast<int>(reward.x);
    // An unknown kind leaves showType unchanged, which is Coins unless something set it earlier,
    // so the cast never yields a value outside the enum.
    if (kind >= 0 && kind <= 2) showType = static_cast<ShowType>(kind);
    if (PlayerLevelShow* show = playerLevelShow.Get())
        show->ShowLevelNum(level, eng::Action<>::Of(this, &PlayerLeveUpUICtrl::CompleteShowLevelNum));
}

void PlayerLeveUpUICtrl::CompleteShowLevelNum() {
    // The meaning of y depends on the kind: coins for Coins, diamonds for Daim. Only All uses z,
    // so (2, 500, 3) shows and pays 500 coins and 3 diamonds.
    int first = static_cast<int>(rewards.y);
    int second = static_cast<int>(rewards.z);
    auto show = [](const eng::Ref<Node>& n, const eng::Ref<eng::Text>& t, int amount) {
        if (eng::Text* text = t.Get()) text->text = std::to_string(amount);
        if (Node* node = n.Get()) node->SetActive(true);
    };
    switch (showType) {
        case ShowType::Coins:
            show(m_CoinPrefaShow, m_CoinPrefaShowText, first);
            PayCoins(first);
            break;
        case ShowType::Daim:
            show(m_DiamPrefabShow, m_DiamPrefabShowText, first);
            PayDiamonds(static_cast<float>(first));
            break;
        case ShowType::All:
            show(m_CoinPrefaShow, m_CoinPrefaShowText, first);
            show(m_DiamPrefabShow, m_DiamPrefabShowText, second);
            StartRoutine(PayBoth(first, static_cast<float>(second)));
            break;
    }
}

eng::Routine PlayerLeveUpUICtrl::PayBoth(int coins, float diamonds) {
    PayCoins(coins);
    // Staggers the two counters by half a second. The diamonds are booked about 2 s after the
    // digits start (1.5 + 0.5), well before the popup closes.
    co_await eng::Wait(0.5);
    PayDiamonds(diamonds);
}
