#include <gtest/gtest.h>

#include "engine/platform/Relaunch.h"

// The launcher's memory settings come first, so that any the player's environment sets override them.
TEST(RelaunchTest, MemorySettingsLeaveTheEnvironmentsOwnTheLastWord) {
    const std::string ours = eng::platform::MemoryTunables(nullptr);
    EXPECT_NE(ours.find("glibc.malloc.hugetlb=1"), std::string::npos);
    EXPECT_EQ(eng::platform::MemoryTunables(""), ours);
    const std::string mixed = eng::platform::MemoryTunables("glibc.malloc.hugetlb=0");
    EXPECT_EQ(mixed, ours + ":glibc.malloc.hugetlb=0");
    EXPECT_EQ(eng::platform::MemoryTunables(mixed.c_str()), mixed) << "a program handing on to the next adds nothing";
}
