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
