/*
 * Reads the switch file's percentage and applies it to one install's draw.
 */
#include "monetization/OfferWallSwitch.h"

#include <charconv>

int ParseSwitchPercent(std::string_view body) {
    if (body.size() > kSwitchMaxBytes) return 0;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!body.empty() && blank(body.front())) body.remove_prefix(1);
    while (!body.empty() && blank(body.back())) body.remove_suffix(1);
    // from_chars takes no leading plus, so "+70" loses it here and gives 70.
    if (!body.empty() && body.front() == '+') body.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    // The whole text must be used up: "70 %" stops at the blank and gives 0.
    if (body.empty() || ec != std::errc() || end != body.data() + body.size()) return 0;
    return value;
}

bool StaysUnconnected(int r, int percent) {
    // In 64 bits: a hostile percentage must not overflow the product.
    return static_cast<long long>(r) <= static_cast<long long>(percent) * 10;
}
