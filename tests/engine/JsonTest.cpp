#include <gtest/gtest.h>

#include "engine/Json.h"

// One rule for stored whole numbers: in range is the number, anything else is bad input (nothing).
TEST(Json, WholeNumbersOutOfRangeAreBadInputNeverWrapped) {
    using J = eng::Json;
    struct Case {
        J value;
        std::optional<int> asInt;
        std::optional<std::int64_t> asInt64;
    };
    const Case cases[] = {
        {J(42), 42, 42},
        {J(-2147483648LL), -2147483648, -2147483648LL},
        {J(2147483648LL), std::nullopt, 2147483648LL},
        {J(99999999999LL), std::nullopt, 99999999999LL},
        {J(18446744073709551615ULL), std::nullopt, std::nullopt},
        {J(2.7), 2, 2},
        {J(-2.7), -2, -2},
        {J(1e300), std::nullopt, std::nullopt},
        {J("5"), std::nullopt, std::nullopt},
        {J(nullptr), std::nullopt, std::nullopt},
        {J(true), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::JsonToInt(c.value), c.asInt) << c.value.dump();
        EXPECT_EQ(eng::JsonToInt64(c.value), c.asInt64) << c.value.dump();
    }
    const J row = J::parse(R"({"big": 4294967296, "ok": 7})");
    EXPECT_EQ(eng::JsonInt(row, "big", -1), -1);
    EXPECT_EQ(eng::JsonInt(row, "ok", -1), 7);
}

// The depth limit refuses exactly what the parser's own callbacks, told the same limit, would find too deep:
// containers empty or not at the bottom, keys and strings holding brackets, quotes and backslashes.
TEST(Json, TheDepthLimitCountsAsTheParsersCallbacksDo) {
    auto refusedByCallbacks = [](const std::string& text, int maxDepth) {
        bool tooDeep = false;
        auto cb = [&](int depth, eng::Json::parse_event_t, eng::Json&) {
            if (depth > maxDepth) tooDeep = true;
            return !tooDeep;
        };
        eng::Json j = eng::Json::parse(text.begin(), text.end(), cb, false);
        return tooDeep || j.is_discarded();
    };
    const std::string texts[] = {
        "1", "\"x\"", "[]", "{}", "[1]", "[[]]", "[[1]]", "[[[]]]", "[[[[1]]]]", "{\"a\":{}}", "{\"a\":{\"b\":1}}",
        "{\"a\":[[[[1]]]]}", "[{\"k\":[]}, 2]", "[[], [[]], [[[]]]]", "{\"a\": 1, \"b\": {\"c\": [true, null]}}",
        "[\"[[[[\", \"\\\"]]]\", \"\\\\\", {\"}}\": \"{{\"}]", " [ [ 1 ] , [ ] ] ", "[[1]", "[1]]", "{\"a\" 1}",
    };
    for (const std::string& text : texts)
        for (int depth = 0; depth <= 5; ++depth) {
            SCOPED_TRACE(text + " at most " + std::to_string(depth) + " deep");
            EXPECT_EQ(!eng::ParseJson(text, 1 << 20, depth).has_value(), refusedByCallbacks(text, depth));
        }
}
