#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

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
    // The product's index in myGoods, or -1 for an id that is not ours.
    static constexpr int ProductIndexOf(std::string_view id) {
        for (int i = 0; i < kGoodsCount; ++i)
            if (id == myGoods[i]) return i;
        return -1;
    }

    // At every lobby start: the first creates the back end, later ones ask for purchases not yet granted.
    void Init();
    // Buys myGoods[i] (pass the id); callback(isOk, id). Nothing before Init.
    void Purch(const std::string& id, const PurchCallback& callback);
    // Restore-path grant of a purchase no screen was waiting for.
    void RePurchase(const std::string& sku);
    void VesperIAPBack(const std::string& id);
    void BuyCoin(int index);
    void BuyDiamon(int index);
    // Coins of coin product i (0-4) and diamonds of diamond product i (0-4, its table index minus 5);
    // 0 for any other index. The coin and diamond shop pays the same.
    static constexpr int IndexToCointCount(int index) {
        constexpr int kCoins[5] = {300000, 120000, 40000, 15000, 3000};
        return index >= 0 && index < 5 ? kCoins[index] : 0;
    }
    static constexpr int IndexToDiamonCount(int index) {
        constexpr int kDiamonds[5] = {2500, 1100, 300, 120, 30};
        return index >= 0 && index < 5 ? kDiamonds[index] : 0;
    }

    // The speed-bingo shop's restore of its power-up packs lives above this layer; the shop installs it.
    using RestoryPowerupsHook = std::function<void(const std::string& sku)>;
    static void SetRestoryPowerupsHook(RestoryPowerupsHook hook);

    std::shared_ptr<IPurchManager> PurchManager;

private:
    struct Statics {
        RestoryPowerupsHook restoryPowerups;
    };
};
