/*
 * Runs a purchase as an order that moves from paid to granted to acknowledged in the preference
 * ledger. Call takes the game's billing methods; Pay checks the product and, by mode, completes,
 * refuses or opens the dialog, which comes back through Answer. Complete records the order and
 * Report posts it with two functions, one to claim the grant and one to acknowledge it.
 * ReportUngranted posts orders left at paid again, so one order may be reported more than once,
 * and the claim lets only the first through.
 */
#include "monetization/SandboxBillingChannel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "monetization/GoogleInAppPurchManager.h"
#include "monetization/SandboxStoreDialog.h"

namespace {
// Code 1 means paid and 0 not bought; the tag is the one GoogleInAppPurchManager registers its
// handler under.
std::string IapMessage(int code, const std::string& productId) {
    return eng::Json{{"tag", GoogleInAppPurchManager::kMessageTag}, {"code", code}, {"data", productId}}.dump();
}
}  // namespace

std::optional<SandboxBillingChannel::Mode> SandboxBillingChannel::ParseMode(const std::string& text) {
    if (text == "approve") return Mode::Approve;
    if (text == "decline") return Mode::Decline;
    if (text == "ask") return Mode::Ask;
    return std::nullopt;
}

NativeResult SandboxBillingChannel::Call(std::string_view method, const std::vector<NativeArg>& args) {
    if (method == "InitGoogleIAP") {
        // The product table comes from the game itself, but it is read with the same care as any message.
        products_.clear();
        auto goods = eng::ParseJson(ArgString(args, 1), 64 * 1024, 2);
        if (goods && goods->is_array())
            for (auto& g : *goods)
                if (g.is_string()) products_.push_back(g.get<std::string>());
        if (ArgString(args, 0).empty()) eng::Log("sandbox store: no public key given; purchases are not signed");
        eng::Log("sandbox store: connected with " + std::to_string(products_.size()) + " products");
        // Pay and TryQueryPurchasesInApp are turned away until this is set.
        connected_ = true;
        ReportUngranted();
        return NativeResult::Void();
    }
    if (method == "TryQueryPurchasesInApp") {
        if (!connected_) {
            eng::Log("sandbox store: query before the store was set up; ignored");
            return NativeResult::Void();
        }
        ReportUngranted();
        return NativeResult::Void();
    }
    if (method == "Pay") {
        Pay(ArgString(args, 0));
        return NativeResult::Void();
    }
    return {};
}

// Only ids from the last InitGoogleIAP can be bought. Approve and Decline settle at once; Ask
// returns after opening the dialog, and the outcome follows in Answer.
void SandboxBillingChannel::Pay(const std::string& productId) {
    if (!connected_) return Refuse(productId, "the store is not set up");
    if (std::find(products_.begin(), products_.end(), productId) == products_.end())
        return Refuse(productId, "unknown product");
    switch (mode_) {
        case Mode::Approve: Complete(productId); break;
        case Mode::Decline: Refuse(productId, "declined"); break;
        case Mode::Ask:
            if (!SandboxStoreDialog::Open(productId, PriceOf(productId)))
                Refuse(productId, "no confirmation dialog to ask with");
            break;
    }
}

void SandboxBillingChannel::Answer(const std::string& productId, bool buy) {
    if (buy) Complete(productId);
    else Refuse(productId, "cancelled by the player");
}

// Writes no order; GoogleInAppPurchManager grants nothing for code 0.
void SandboxBillingChannel::Refuse(const std::string& productId, const std::string& why) {
    eng::Log("sandbox store: " + productId + " not bought: " + why);
    bridge_.Post(IapMessage(0, productId));
}

void SandboxBillingChannel::Complete(const std::string& productId) {
    eng::Prefs& prefs = eng::Runtime::Current().prefs();
    std::string token = NewToken();
    // Paid first, on its own: from here on the order is the player's whatever happens to the game.
    if (!prefs.PutOrder({token, productId, kPaid})) return Refuse(productId, "could not record the order");
    eng::Log("sandbox store: order " + token + " paid for " + productId);
    // The order must be stored by now: the claim drops a report whose token the ledger lacks.
    Report(token, productId);
}

void SandboxBillingChannel::ReportUngranted() {
    eng::Prefs& prefs = eng::Runtime::Current().prefs();
    for (auto& order : prefs.Orders()) {
        if (order.state == kPaid) {
            eng::Log("sandbox store: reporting order " + order.token + " again; it was paid and not yet granted");
            Report(order.token, order.product);
        } else if (order.state == kGranted) {
            // Granted already, with only the acknowledgement outstanding, so it is not posted
            // again.
            prefs.PutOrder({order.token, order.product, kAcknowledged});
        }
    }
}

// Both functions copy what they need and fetch the preferences anew, so they do not depend on this
// object when they run.
void SandboxBillingChannel::Report(const std::string& token, const std::string& productId) {
    auto claim = [token] {
        eng::Prefs& prefs = eng::Runtime::Current().prefs();
        auto order = prefs.GetOrder(token);
        // The ledger is read when the claim runs, not when the report was made. If one paid order
        // was posted twice, the first claim turns it to granted and the second stops here.
        if (!order || order->state != kPaid) {
            eng::Log("sandbox store: order " + token + " was granted already; report dropped");
            return false;
        }
        return prefs.PutOrder({token, order->product, kGranted});
    };
    auto acknowledge = [token, productId] {
        eng::Runtime::Current().prefs().PutOrder({token, productId, kAcknowledged});
    };
    bridge_.Post(IapMessage(1, productId), claim, acknowledge);
}

std::string SandboxBillingChannel::NewToken() {
    // Unique across runs without drawing from the game's seeded generator.
    std::random_device rd;
    std::uint64_t r = (std::uint64_t(rd()) << 32) ^ rd();
    r ^= static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    char buf[64];
    // The counter keeps tokens of one run apart even if r repeats. The longest takes 12 + 16 + 1 +
    // 20 = 49 characters, which fits the 64.
    std::snprintf(buf, sizeof buf, "GPA.sandbox-%016llx-%llu", static_cast<unsigned long long>(r),
                  static_cast<unsigned long long>(++orderCount_));
    return buf;
}

std::string SandboxBillingChannel::PriceOf(const std::string& productId) {
    static constexpr struct {
        const char* suffix;
        const char* price;
    } kPrices[] = {
        {".300kcoins", "US$ 99.99"}, {".120kcoins", "US$ 49.99"}, {".40kcoins", "US$ 19.99"},
        {".15kcoins", "US$ 9.99"},   {".3kcoins", "US$ 4.99"},    {".2500gems", "US$ 99.99"},
        {".1100gems", "US$ 49.99"},  {".300gems", "US$ 19.99"},   {".120gems", "US$ 9.99"},
        {".30gems", "US$ 4.99"},     {".removeads", "US$ 2.99"},  {".x15", "US$ 0.99"},
        {".x30", "US$ 1.99"},        {".3balls", "US$ 0.99"},     {".rocket", "US$ 0.99"},
    };
    for (auto& p : kPrices) {
        std::string_view s(p.suffix);
        // The size test keeps the subtraction from wrapping. "demo.30gems" has 11 characters and
        // ".30gems" 7, so the compare starts at 4 and matches; the dot keeps an id ending in
        // ".130gems" from matching as well.
        if (productId.size() >= s.size() && productId.compare(productId.size() - s.size(), s.size(), s) == 0)
            return p.price;
    }
    return "US$ 0.99";
}
