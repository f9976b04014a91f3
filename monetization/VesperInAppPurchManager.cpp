/*
 * Forwards purchases to a back end made by the first Init, and grants restored goods from the
 * product's place in the table. RePurchase looks the id up, and the index range picks ad removal,
 * coins or diamonds; the power-up hook then gets the same id. Coin and diamond grants go through
 * the top bar if one exists, else straight into PlayerGlobalData. Purch does nothing until Init
 * has run.
 */
#include "monetization/VesperInAppPurchManager.h"

#include <algorithm>
#include <limits>

#include "engine/Log.h"
#include "monetization/GoogleInAppPurchManager.h"
#include "profile/PlayerGlobalData.h"
#include "profile/TopBarCtrl.h"

void VesperInAppPurchManager::Init() {
    if (!PurchManager) {
        PurchManager = std::make_shared<GoogleInAppPurchManager>();
        PurchManager->Init();
        return;
    }
    // A back end of another type fails the cast and is left as it is.
    if (auto* google = dynamic_cast<GoogleInAppPurchManager*>(PurchManager.get())) google->TryQueryPurchasesInApp();
}

void VesperInAppPurchManager::Purch(const std::string& id, const PurchCallback& callback) {
    if (!PurchManager) return;
    PurchManager->Purch(id, [callback](bool isOk, std::string gotId) { callback(isOk, gotId); });
}

void VesperInAppPurchManager::RePurchase(const std::string& sku) {
    VesperIAPBack(sku);
    // The hook gets every restored id, coins and diamonds included, so it has to pick out its own
    // packs.
    auto& hook = runtime().Statics<Statics>().restoryPowerups;
    if (hook) hook(sku);
    else if (sku == myGoods[11] || sku == myGoods[12])
        eng::Log("purchase: no power-up shop installed to restore " + sku);
}

void VesperInAppPurchManager::SetRestoryPowerupsHook(RestoryPowerupsHook hook) {
    eng::Runtime::Current().Statics<Statics>().restoryPowerups = std::move(hook);
}

void VesperInAppPurchManager::VesperIAPBack(const std::string& id) {
    // The 300gems id has index 7, so BuyDiamon(2) pays 300. An unknown id gives -1 and matches no
    // branch.
    int i = ProductIndexOf(id);
    if (i == kRemoveAdsIndex) PlayerGlobalData::SetplayerBuyRemoveAd(1);
    else if (i >= 0 && i < 5) BuyCoin(i);
    else if (i >= 5 && i < 10) BuyDiamon(i - 5);
}

void VesperInAppPurchManager::BuyCoin(int index) {
    int amount = IndexToCointCount(index);
    eng::Log("purchase: restored " + std::to_string(amount) + " coins");
    if (TopBarCtrl* bar = TopBarCtrl::instance()) {
        bar->LerpAddCoin(amount, 1.0f);
        return;
    }
    // A full purse stays full rather than wrapping round.
    long long sum = static_cast<long long>(PlayerGlobalData::PlayerCoinCount()) + amount;
    PlayerGlobalData::SetPlayerCoinCount(static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max())));
}

void VesperInAppPurchManager::BuyDiamon(int index) {
    int amount = IndexToDiamonCount(index);
    eng::Log("purchase: restored " + std::to_string(amount) + " diamonds");
    if (TopBarCtrl* bar = TopBarCtrl::instance()) {
        bar->LerpAddZhuanShi(static_cast<float>(amount), 1.0f);
        return;
    }
    PlayerGlobalData::SetPlayerDiamonCount(PlayerGlobalData::PlayerDiamonCount() + amount);
}
