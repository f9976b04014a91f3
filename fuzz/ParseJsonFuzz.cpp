// Feeds arbitrary bytes to the JSON reader the way game code uses it: parse with the caps, then read
// members through the typed helpers. Nothing may crash, hang, throw or trip the sanitizers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/Json.h"

namespace {
void Walk(const eng::Json& j, int depth) {
    if (depth > 80) __builtin_trap();  // the nesting limit let something deeper through
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            (void)eng::JsonInt(j, it.key().c_str());
            (void)eng::JsonNumber(j, it.key().c_str());
            (void)eng::JsonString(j, it.key().c_str());
            (void)eng::JsonBool(j, it.key().c_str());
            Walk(it.value(), depth + 1);
        }
    } else if (j.is_array()) {
        for (auto& e : j) Walk(e, depth + 1);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // Small caps so the fuzzer reaches them.
    auto j = eng::ParseJson(text, 64 * 1024, 16);
    if (!j) return 0;
    Walk(*j, 0);
    // Writing it back out (stored values are written as JSON text) must not throw either.
    (void)j->dump(-1, ' ', false, eng::Json::error_handler_t::replace);
    return 0;
}
