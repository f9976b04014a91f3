#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

// When no fresh folder can be made the helper fails the test and removes nothing; it used to fall back to
// the shared temporary folder and wipe it on destruction.
TEST(TempDir, FailsTheTestInsteadOfFallingBackToTheSharedFolder) {
    test::TempDir outer;
    auto notAFolder = outer.Write("plain-file", "keep me");
    bool threw = false;
    {
        test::ScopedEnv tmp("TMPDIR", notAFolder.string());
        EXPECT_NONFATAL_FAILURE(
            {
                try {
                    test::TempDir doomed;
                } catch (const std::runtime_error&) {
                    threw = true;
                }
            },
            "could not make a temporary folder");
    }
    EXPECT_TRUE(threw);
    EXPECT_TRUE(std::filesystem::is_regular_file(notAFolder));
}
