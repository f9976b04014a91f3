#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/SingleObject.h"
#include "monetization/IPurchManager.h"

// The purchase facade the screens call. Screens name products by their index in myGoods and grant the
// goods in their own callback; a purchase reported with no screen waiting (one finished after a restart)
// is granted here instead.
class VesperInAppPurchManager : public SingleObject<VesperInAppPurchManager> {
public:
    static constexpr const char* myGoods[15] = {
        "com.norvane.dabbly.300kcoins", "com.norvane.dabbly.120kcoins", "com.norvane.dabbly.40kcoins",
        "com.norvane.dabbly.15kcoins",  "com.norvane.dabbly.3kcoins",   "com.norvane.dabbly.2500gems",
        "com.norvane.dabbly.1100gems",  "com.norvane.dabbly.300gems",   "com.norvane.dabbly.120gems",
        "com.norvane.dabbly.30gems",    "com.norvane.dabbly.removeads", "com.norvane.dabbly.x15",
        "com.norvane.dabbly.x30",       "com.norvane.dabbly.3balls",    "com.norvane.dabbly.rocket",
    };
    static constexpr int kGoodsCount = 15;
    static constexpr int kRemoveAdsIndex = 10;
    using PurchCallback = IPurchManager::PurchCallback;

    // At every lobby start: the first creates the back end, later ones ask for purchases not yet granted.
    void Init();
    // Buys myGoods[i] (pass the id); callback(isOk, id). Nothing before Init.
    void Purch(const std::string& id, const PurchCallback& callback);
    // Restore-path grant of a purchase no screen was waiting for.
    void RePurchase(const std::string& sku);
    void VesperIAPBack(const std::string& id);
    void BuyCoin(int index);
    void BuyDiamon(int index);
    static int IndexToCointCount(int index);
    static int IndexToDiamonCount(int index);

    // The speed-bingo shop's restore of its power-up packs lives above this layer; the shop installs it.
    using RestoryPowerupsHook = std::function<void(const std::string& sku)>;
    static void SetRestoryPowerupsHook(RestoryPowerupsHook hook);

    std::shared_ptr<IPurchManager> PurchManager;

private:
    struct Statics {
        RestoryPowerupsHook restoryPowerups;
    };
};
