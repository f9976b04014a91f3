/*
 * Checks how build settings are parsed from a flat JSON object into texts and numbers, then how
 * lookups through the harness give shipped values or the caller's fallback.
 */
#include <gtest/gtest.h>

#include "engine/platform/BuildSettings.h"
#include "engine/platform/BuildSettingsFile.h"
#include "profile/PlayerGlobalData.h"
#include "tests/support/Harness.h"

using eng::platform::BuildSettingsFile;

TEST(BuildSettingsTest, ReadsScalarsAndRefusesWhatIsNotAFlatObject) {
    auto f = BuildSettingsFile::Parse(R"({"url": "market://x", "rate": 0.25, "on": true, "deep": {"a": 1}})",
                                      "test");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->values.at("url"), "market://x");
    // A number is kept twice, as its text and as a double, while a text has no entry among the
    // numbers.
    EXPECT_EQ(f->values.at("rate"), "0.25");
    EXPECT_DOUBLE_EQ(f->numbers.at("rate"), 0.25);
    EXPECT_EQ(f->values.at("on"), "true");
    // A nested object is dropped without failing the rest of the file.
    EXPECT_EQ(f->values.count("deep"), 0u);
    EXPECT_EQ(f->numbers.count("url"), 0u);

    for (const char* bad : {"", "[1,2]", "\"text\"", "{\"a\": ", "{\"a\": 1} trailing"})
        EXPECT_FALSE(BuildSettingsFile::Parse(bad, "test")) << bad;
    // Valid JSON that is 9 bytes over the limit with its wrapping, so size is the sole ground for
    // refusal.
    std::string huge = "{\"a\": \"" + std::string(BuildSettingsFile::kMaxBytes, 'x') + "\"}";
    EXPECT_FALSE(BuildSettingsFile::Parse(huge, "test"));
}

TEST(BuildSettingsTest, ShippedFileGivesTheStoreAddressesAndFallbacksForTheRest) {
    test::Harness h;
    EXPECT_EQ(PlayerGlobalData::appMarketUrl(), "market://details?id=com.dabbly.videobingo&q=dabbly+bingo");
    EXPECT_EQ(PlayerGlobalData::appQuitReconmentAppUrl(), "market://details?id=com.dabbly.slots&q=dabbly+slots");
    EXPECT_EQ(eng::platform::BuildSetting("no_such_key", "fallback"), "fallback");
    EXPECT_DOUBLE_EQ(eng::platform::BuildSettingNumber("no_such_key", 7.5), 7.5);
    EXPECT_DOUBLE_EQ(eng::platform::BuildSettingNumber("app_market_url", 2), 2);  // a text, not a number
}
