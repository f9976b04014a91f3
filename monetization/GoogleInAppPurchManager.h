#pragma once
#include <string>
#include <unordered_map>

#include "monetization/IPurchManager.h"

class NativeBridge;

// The store back end: calls the native billing channel and matches its "googleIap" messages with the
// callbacks of the screens waiting for them. A completion nobody waits for goes to the facade's restore grant.
class GoogleInAppPurchManager : public IPurchManager {
public:
    static constexpr const char* kJavaClass = "com.kavlin.billing.BillingChannel";
    static constexpr const char* kMessageTag = "googleIap";
    static constexpr int _goodsCosts[6] = {9999, 4999, 1999, 999, 499, 299};

    void Init() override;
    void Purch(const std::string& id, const PurchCallback& callback) override;
    void CheckGoodsIsPurch(const std::string& id, const CheckCallback& callback) override {}
    void AddGoodPurch(const std::string& id, const CheckCallback& callback) override {}
    int GetCost(const std::string& id) override;
    // Asks the channel to report the purchases it holds that were not yet granted.
    void TryQueryPurchasesInApp();
    void OnPurchaseCallBack(int code, std::string skudata);

    bool IsWaiting(const std::string& id) const { return m_AllCallback.count(id) != 0; }
    std::string base64EncodedPublicKey;

private:
    // The channel's handle, or null off the device.
    NativeBridge* _buyPlugins() const;
    std::unordered_map<std::string, PurchCallback> m_AllCallback;
};
