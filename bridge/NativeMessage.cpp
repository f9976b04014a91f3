/*
 * Checks a JSON text step by step and returns either a complete NativeMessage or the reason of the
 * first check that failed.
 */
#include "bridge/NativeMessage.h"

#include <limits>

#include "engine/Json.h"

std::optional<NativeMessage> ParseNativeMessage(std::string_view text, std::string* why) {
    auto fail = [&](const char* reason) -> std::optional<NativeMessage> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (text.size() > kNativeMessageMaxBytes) return fail("too long");
    auto j = eng::ParseJson(text, kNativeMessageMaxBytes, kNativeMessageMaxDepth);
    if (!j) return fail("not JSON, or nested too deeply");
    if (!j->is_object()) return fail("not an object");
    // Only these three fields are looked at; further ones in the object are ignored.
    auto tag = j->find("tag");
    auto code = j->find("code");
    auto data = j->find("data");
    if (tag == j->end() || !tag->is_string()) return fail("\"tag\" missing or not a string");
    if (code == j->end() || !(code->is_number_integer() || code->is_number_unsigned()))
        return fail("\"code\" missing or not an integer");
    if (data == j->end() || !data->is_string()) return fail("\"data\" missing or not a string");
    NativeMessage m;
    // Unsigned values get their own test because one beyond the range of long long would not
    // survive the signed read below. A code of 3000000000 is refused here, as int ends at
    // 2147483647, instead of being cut to a wrong number.
    if (code->is_number_unsigned()) {
        auto u = code->get<unsigned long long>();
        if (u > static_cast<unsigned long long>(std::numeric_limits<int>::max())) return fail("\"code\" out of range");
        m.code = static_cast<int>(u);
    } else {
        auto v = code->get<long long>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return fail("\"code\" out of range");
        m.code = static_cast<int>(v);
    }
    m.tag = tag->get<std::string>();
    m.data = data->get<std::string>();
    return m;
}
