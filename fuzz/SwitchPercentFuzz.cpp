// The offer wall's remote switch file: any body gives a percentage, and the decision made from it is
// total (no overflow for any percentage or draw).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "monetization/OfferWallSwitch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    int p = ParseSwitchPercent(text);
    if (size > kSwitchMaxBytes && p != 0) __builtin_trap();
    bool never = StaysUnconnected(1, p), always = StaysUnconnected(1000, p);
    if (always && !never) __builtin_trap();  // a larger draw stays only if every smaller one does
    return 0;
}
