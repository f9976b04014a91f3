// Messages from the native side: whatever arrives, the reader either gives the three fields with their
// kinds or nothing; it never crashes, throws or trips the sanitizers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bridge/NativeMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto m = ParseNativeMessage(text, &why);
    if (m && !why.empty()) __builtin_trap();  // a reason is only given for a refusal
    if (!m && why.empty()) __builtin_trap();
    if (m && text.size() > kNativeMessageMaxBytes) __builtin_trap();
    return 0;
}
