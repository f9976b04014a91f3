#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/TempDir.h"

namespace {
// Points the system's temporary folder elsewhere for one test.
struct TmpDirOverride {
    std::optional<std::string> saved;
    explicit TmpDirOverride(const std::string& dir) {
        if (const char* v = std::getenv("TMPDIR")) saved = v;
        setenv("TMPDIR", dir.c_str(), 1);
    }
    ~TmpDirOverride() {
        if (saved)
            setenv("TMPDIR", saved->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
};
}  // namespace

// When no fresh folder can be made the helper fails the test and removes nothing; it used to fall back to
// the shared temporary folder and wipe it on destruction.
TEST(TempDir, FailsTheTestInsteadOfFallingBackToTheSharedFolder) {
    test::TempDir outer;
    auto notAFolder = outer.Write("plain-file", "keep me");
    bool threw = false;
    {
        TmpDirOverride tmp(notAFolder.string());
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
