#pragma once
#include <string>
#include <string_view>

namespace eng {
// Percent-encodes every byte of `text` but the unreserved ASCII letters, digits and "-._~", and the
// characters of `alsoPlain` (a path keeps its '/', a mail address its '@'). Bytes above 0x7F are
// encoded one by one, so UTF-8 comes out as its octets ("é" -> "%C3%A9").
inline std::string PercentEncode(std::string_view text, std::string_view alsoPlain = {}) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved || alsoPlain.find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}
}  // namespace eng
