// Billing answers ("googleIap" messages): what the purchase back end takes from one is a code and a
// product id; only a code of 1 with one of our product ids may ever lead to a grant, and the amounts for
// any index stay within the shop's table.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bridge/NativeMessage.h"
#include "monetization/VesperInAppPurchManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto m = ParseNativeMessage(text);
    if (!m || m->tag != "googleIap" || m->code != 1) return 0;
    int index = VesperInAppPurchManager::ProductIndexOf(m->data);
    if (index < -1 || index >= VesperInAppPurchManager::kGoodsCount) __builtin_trap();
    if (index >= 0 && m->data != VesperInAppPurchManager::myGoods[index]) __builtin_trap();
    int coins = VesperInAppPurchManager::IndexToCointCount(index);
    int diamonds = VesperInAppPurchManager::IndexToDiamonCount(index - 5);
    if (coins < 0 || coins > 300000 || diamonds < 0 || diamonds > 2500) __builtin_trap();
    return 0;
}
