/*
 * Turns purchase requests into calls on the Java billing channel and routes the answers back. Init
 * registers the message handler and sets up the channel, Purch files the caller's callback under
 * its product id, and a later message with code 1 takes it out again in OnPurchaseCallBack.
 */
#include "monetization/GoogleInAppPurchManager.h"

#include <charconv>

#include "bridge/NativeBridge.h"
#include "bridge/SDKManager.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/platform/BuildSettings.h"
#include "monetization/VesperInAppPurchManager.h"

NativeBridge* GoogleInAppPurchManager::_buyPlugins() const {
    NativeBridge* bridge = eng::Runtime::Current().Service<NativeBridge>();
    return bridge && bridge->HasClass(kJavaClass) ? bridge : nullptr;
}

void GoogleInAppPurchManager::Init() {
    base64EncodedPublicKey = eng::platform::BuildSetting("billing_public_key");
    // Registered before InitGoogleIAP, because the sandbox channel already posts unfinished orders
    // from inside that call.
    SDKManager::instance()->AddEvent(kMessageTag, [this](int code, std::string data) { OnPurchaseCallBack(code, data); });
    if (NativeBridge* channel = _buyPlugins()) {
        eng::Json goods = eng::Json::array();
        for (const char* id : VesperInAppPurchManager::myGoods) goods.push_back(id);
        channel->CallStatic(kJavaClass, "InitGoogleIAP", {base64EncodedPublicKey, goods.dump()});
    }
}

void GoogleInAppPurchManager::TryQueryPurchasesInApp() {
    if (NativeBridge* channel = _buyPlugins()) channel->CallStatic(kJavaClass, "TryQueryPurchasesInApp", {});
}

void GoogleInAppPurchManager::Purch(const std::string& id, const PurchCallback& callback) {
    eng::Log("skuId: " + id);
    if (id.empty()) return;
    // Filed before Pay goes out, so the answer finds it; a second Purch of the same id replaces
    // the callback.
    m_AllCallback[id] = callback;
    if (NativeBridge* channel = _buyPlugins()) channel->CallStatic(kJavaClass, "Pay", {id});
}

// Takes a number from 1 to 6 as text: "3" gives _goodsCosts[2], 1999, while "7" or "3a" gives 0.
int GoogleInAppPurchManager::GetCost(const std::string& id) {
    int n = 0;
    auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), n);
    if (ec != std::errc() || end != id.data() + id.size()) return 0;
    return n >= 1 && n <= 6 ? _goodsCosts[n - 1] : 0;
}

void GoogleInAppPurchManager::OnPurchaseCallBack(int code, std::string skudata) {
    if (code != 1) return;
    auto it = m_AllCallback.find(skudata);
    if (it != m_AllCallback.end()) {
        PurchCallback callback = it->second;
        // Erased before the call, so a new Purch of the same id made inside the callback stays
        // filed.
        m_AllCallback.erase(it);
        callback(true, skudata);
        return;
    }
    VesperInAppPurchManager::instance()->RePurchase(skudata);
}
