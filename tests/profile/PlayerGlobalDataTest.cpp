/*
 * Pins down the player's profile values: their defaults, how they are saved and read back, the
 * level arithmetic, the number and time texts, the room table and the head picture.
 * PlayerGlobalData is used through static functions that work on the running Harness, so each test
 * builds one before its first call, and a fresh one brings back the defaults. Several tests write
 * through the setters and read the prefs directly, or the reverse, to show that the two agree.
 * Time comes from the harness's wall clock, which the tests move by hand.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <limits>
#include <thread>

#include "engine/Json.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "profile/PlayerGlobalData.h"
#include "tests/support/Harness.h"
#include "tests/support/TempDir.h"

using P = PlayerGlobalData;

namespace {
constexpr std::int64_t kSecond = P::kTicksPerSecond;
constexpr std::int64_t kHour = P::kTicksPerHour;
}  // namespace

TEST(PlayerGlobalData, FreshInstallDefaults) {
    test::Harness h;
    EXPECT_EQ(P::PlayerCoinCount(), 2000);
    EXPECT_EQ(P::PlayerDiamonCount(), 30.0);
    EXPECT_EQ(P::PlayerCurrentLevel(), 1);
    EXPECT_EQ(P::PlayerXpNumber(), 0);
    EXPECT_EQ(P::playerUseHeadPicIndex(), "0");
    EXPECT_EQ(P::PlayerSetSoundEffect(), 1);
    EXPECT_EQ(P::PlayerSetBackgroundMusic(), 1);
    EXPECT_EQ(P::playTimes(), 0);
    EXPECT_EQ(P::playerInstallAppTime(), "");
    EXPECT_EQ(P::playerInstallTimeForNow(), 0);
    EXPECT_EQ(P::gameRateState(), 0);
    EXPECT_EQ(P::playerBuyRemoveAd(), 0);
    EXPECT_EQ(P::gameNowrRoomId(), 0);
    EXPECT_EQ(P::lastYaZhuLevel(), -1);
    EXPECT_EQ(P::TotalCanGetSpecilBounsTime(), 2 * kHour);
    // Nothing was written just by reading, except the bonus clock, which starts now.
    EXPECT_FALSE(h.rt().prefs().HasKey("PlayerCoinCount"));
    EXPECT_FALSE(h.rt().prefs().HasKey(P::PlayerSetSoundEffectKey));
    EXPECT_EQ(P::PlayerLastGetSpecitBounsTime(), std::to_string(h.rt().NowTicks()));
    h.wall().AdvanceSeconds(60);
    // The first read stored its time: a minute later the text is still the old one, 60 * kSecond
    // behind now, instead of a new stamp.
    EXPECT_EQ(P::PlayerLastGetSpecitBounsTime(), std::to_string(h.rt().NowTicks() - 60 * kSecond));
}

TEST(PlayerGlobalData, SettersWriteThroughAtOnce) {
    // With a database behind the store and in the simulator's plain table (where the diamonds' text is
    // made only when read) alike.
    for (const char* store : {":memory:", ""}) {
        SCOPED_TRACE(store);
        test::Harness::Options o;
        o.prefsPath = store;
        test::Harness h(o);
        P::SetPlayerCoinCount(1234);
        EXPECT_EQ(h.rt().prefs().GetInt("PlayerCoinCount"), 1234);
        P::SetplayTimes(3);
        EXPECT_EQ(h.rt().prefs().GetInt("playerPalyRaltoTimes"), 3);
        P::SetplayerUseHeadPicIndex("-1");
        EXPECT_EQ(h.rt().prefs().GetString("playerHeadPicUseIndex"), "-1");
        EXPECT_EQ(P::playerUseHeadPicIndex(), "-1");
        P::SetPlayerDiamonCount(12.5);
        EXPECT_EQ(h.rt().prefs().GetString("PlayerDiamonCountHelder"), "12.5");
        EXPECT_EQ(P::PlayerDiamonCount(), 12.5);
        // Shortest round-trip text: the very same double comes back, from the number and from its text.
        for (double v : {0.1 + 0.2, -3.0, 1e15, 5e-324, -0.0, 123456789.125, 2.0 / 3.0}) {
            P::SetPlayerDiamonCount(v);
            const std::string text = h.rt().prefs().GetString("PlayerDiamonCountHelder");
            EXPECT_EQ(text, P::DoubleToText(v));
            EXPECT_EQ(P::PlayerDiamonCountHelder(), text);
            EXPECT_EQ(P::PlayerDiamonCount(), v) << text;
            double back = 0;
            EXPECT_TRUE(P::TryParseDouble(text, back) && back == v) << text;
        }
        P::SetPlayerDiamonCount(-3);
        EXPECT_EQ(P::PlayerDiamonCountHelder(), "-3");
        // A text written over the number is what counts from then on, a damaged one included.
        P::SetPlayerDiamonCountHelder("7.25");
        EXPECT_EQ(P::PlayerDiamonCount(), 7.25);
        P::AddPlayerDiamonCount(1);
        EXPECT_EQ(P::PlayerDiamonCountHelder(), "8.25");
        // Written past the setter, straight into the prefs: a number kept from the last Set must
        // not hide the changed text, and a text that is no number reads as the default 30.
        h.rt().prefs().SetString("PlayerDiamonCountHelder", "lots");
        EXPECT_EQ(P::PlayerDiamonCount(), 30.0);
        P::SetPlayerDiamonCount(9);
        h.rt().prefs().DeleteKey("PlayerDiamonCountHelder");
        EXPECT_EQ(P::PlayerDiamonCount(), 30.0);
        P::SetPlayerDiamonCount(std::numeric_limits<double>::infinity());  // kept as its text: damaged
        EXPECT_EQ(P::PlayerDiamonCountHelder(), "inf");
        EXPECT_EQ(P::PlayerDiamonCount(), 30.0);
    }
}

TEST(PlayerGlobalData, ExperienceThresholdsAndProgress) {
    test::Harness h;
    for (auto [level, need] :
         {std::pair{1, 200}, {2, 500}, {3, 1000}, {7, 1000}, {8, 1500}, {30, 1500}, {0, 1500}, {-4, 1500}}) {
        P::SetPlayerCurrentLevel(level);
        EXPECT_EQ(P::levelUpNeedSpinTimes(), need) << "level " << level;
    }
    P::SetPlayerCurrentLevel(2);
    P::SetPlayerXpNumber(250);
    EXPECT_FLOAT_EQ(P::GetLevelProgress(), 0.5f);
    // An argument takes the place of the stored experience: 100 / 500 is 0.2, while the stored 250
    // gives 0.5.
    EXPECT_FLOAT_EQ(P::GetLevelProgress(100), 0.2f);
    // The coins sit in the middle component. The rewards in these tests start at 200 for reaching
    // level 2 and grow by 50 a level, so level 5 gives 200 + 3 * 50 = 350.
    EXPECT_EQ(P::GetLevelUpReward(5), (eng::Vec3{0, 350, 0}));
}

TEST(PlayerGlobalData, AddXpCarriesTheExcessIntoEachNewLevel) {
    struct Case {
        int level, xp, add;
        int endLevel, endXp, gained, coins;
    };
    // Rewards go by the levels reached, not the ones left. In the 1700 row, 200 completes level 1,
    // 500 level 2 and 1000 level 3, nothing is over, and reaching 2, 3 and 4 pays 200 + 250 + 300
    // coins.
    for (const Case& c : {
             Case{1, 0, 250, 2, 50, 1, 200},              // new player
             Case{2, 450, 100, 3, 50, 1, 250},            // carry-over
             Case{1, 0, 200, 2, 0, 1, 200},               // exactly the threshold levels up
             Case{1, 0, 199, 1, 199, 0, 0},               // one short
             Case{1, 0, 1700, 4, 0, 3, 200 + 250 + 300},  // each level its own threshold
             Case{7, 900, 1600, 9, 0, 2, 500 + 550},      // finishing 7 leaves exactly 8's threshold
             Case{8, 0, 0, 8, 0, 0, 0},
         }) {
        // The coin check counts from the default 2000, so every case needs its own harness.
        test::Harness h;
        P::SetPlayerCurrentLevel(c.level);
        P::SetPlayerXpNumber(c.xp);
        EXPECT_EQ(P::AddXp(c.add), c.gained) << c.level << "+" << c.add;
        EXPECT_EQ(P::PlayerCurrentLevel(), c.endLevel);
        EXPECT_EQ(P::PlayerXpNumber(), c.endXp);
        EXPECT_EQ(P::PlayerCoinCount(), 2000 + c.coins);
    }
    test::Harness h;
    EXPECT_EQ(P::AddXp(250, /*payRewards=*/false), 1);
    EXPECT_EQ(P::PlayerCoinCount(), 2000);
}

TEST(PlayerGlobalData, MoneyFormats) {
    test::Harness h;
    struct Case {
        double count;
        char split;
        int n;
        const char* text;
    };
    // Groups are counted in characters from the end of the text, the point included: 1234.5 splits
    // into 123 and 4.5. The negative number and n = 0 stay ungrouped.
    for (const Case& c : {Case{999, ',', 3, "999"},
                          {1000, ',', 3, "1,000"},
                          {12345, ',', 3, "12,345"},
                          {100000, ',', 3, "100,000"},
                          {1234567, ',', 3, "1,234,567"},
                          {-1234, ',', 3, "-1234"},
                          {1234.5, ',', 3, "123,4.5"},
                          {5, ',', 0, "5"},
                          {1234567, '.', 3, "1.234.567"},
                          {123456, ' ', 2, "12 34 56"},
                          {0, ',', 3, "0"},
                          {2147483647, ',', 3, "2,147,483,647"}})
        EXPECT_EQ(P::GetMonoyString(c.count, c.split, c.n), c.text) << c.count;
    EXPECT_EQ(P::FormatNumber(30.5), "30.5");
    // Unlike the stored text of a double, this one is rounded: the sum prints as 0.3 and not as
    // 0.30000000000000004.
    EXPECT_EQ(P::FormatNumber(0.1 + 0.2), "0.3");
    EXPECT_EQ(P::FormatNumber(2000), "2,000");
}

TEST(PlayerGlobalData, FractionSuffixUsesSinglePrecision) {
    test::Harness h;
    struct Case {
        double data;
        int count;
        const char* text;
    };
    // The fraction is rounded to count digits and loses whatever carries over: 0.96 becomes 1.0
    // and leaves .0. With one digit, a fraction under a tenth, such as 0.04, gives an empty text.
    for (const Case& c : {Case{12.34, 1, ".3"},
                          {12.04, 1, ""},
                          {5.0, 1, ""},
                          {1234.56, 2, ".56"},
                          {7.25, 2, ".25"},
                          {0.5, 1, ".5"},
                          {12.96, 1, ".0"},
                          // 12.1 - 12 is a hair below the single-precision 0.1 it is compared with
                          {12.1, 1, ""},
                          // single precision rounds the integer part up to 3, so there is no fraction left
                          {2.99999999, 1, ""}})
        EXPECT_EQ(P::GetMoneyFloatUnit(c.data, c.count), c.text) << c.data;
}

TEST(PlayerGlobalData, BigNumbersUseSinglePrecision) {
    test::Harness h;
    struct Case {
        double n;
        const char* format;
        const char* text;
    };
    // A unit starts strictly above its limit: 1000 stays plain and 1000000 is still 1000.00k,
    // while 1001 and 1000001 move up. 1.125 is exact in binary, so the 1125 row shows that a true
    // half is rounded up. The digit in the format sets the decimals, with f and F alike.
    for (const Case& c : {Case{500, "f2", "500"},
                          {1000, "f2", "1000"},
                          {1001, "f2", "1.00k"},
                          {1500, "f2", "1.50k"},
                          {999999, "f2", "1000.00k"},
                          {1000000, "f2", "1000.00k"},
                          {1000001, "f2", "1.00M"},
                          {2500000, "f2", "2.50M"},
                          {1125, "f2", "1.13k"},
                          {1234, "f0", "1k"},
                          {1234, "F1", "1.2k"},
                          // the single-precision quotient lands on the other side of the half
                          {1065, "f2", "1.07k"},
                          {1135, "f2", "1.13k"}})
        EXPECT_EQ(P::GetBigNumberString(c.n, c.format), c.text) << c.n << " " << c.format;
    EXPECT_EQ(P::GetBigNumberString(1500), "1.50k");
}

TEST(PlayerGlobalData, RemainingTimeText) {
    test::Harness h;
    // The calls below measure from this one reading, so the expected texts hold only while the
    // wall clock stands still. What remains is the length minus the time gone: 2:00:00 minus 30:05
    // is 1:29:55.
    const std::int64_t now = h.rt().NowTicks();
    EXPECT_EQ(P::GetShengYuTime(2 * kHour, now - (30 * 60 + 5) * kSecond), "01:29:55");
    EXPECT_EQ(P::GetShengYuTime(2 * kHour, now - (2 * kHour - 5 * kSecond)), "00:00:05");
    EXPECT_EQ(P::GetShengYuTime(2 * kHour, now), "02:00:00");
    EXPECT_EQ(P::GetShengYuTime(26 * kHour, now), "02:00:00");  // hours are the 0..23 component
    EXPECT_EQ(P::GetShengYuTime(2 * kHour, now - 3 * kHour), "00:00:00");
    // The half second left over is dropped, not rounded up: 600.5 seconds show as ten minutes.
    EXPECT_EQ(P::GetShengYuTime(10 * 60 * kSecond + kSecond / 2, now), "00:10:00");
}

TEST(PlayerGlobalData, InstallAgeAndRunOnlyValues) {
    test::Harness h;
    P::SetplayerInstallAppTime(P::NowTicksText());
    h.wall().AdvanceSeconds(72 * 3600);
    EXPECT_EQ(P::playerInstallTimeForNow(), 72 * kHour);

    // The accessor returns a reference, so the room is set by assignment. lastYaZhuLevel is kept
    // per room: the 2 set in room 3 is not seen from room 4, which still has -1, and is there
    // again on return.
    P::gameNowrRoomId() = 3;
    P::SetlastYaZhuLevel(2);
    P::gameNowrRoomId() = 4;
    EXPECT_EQ(P::lastYaZhuLevel(), -1);
    P::gameNowrRoomId() = 3;
    EXPECT_EQ(P::lastYaZhuLevel(), 2);

    P::getCoinForNowBureau() = 10;
    P::getXpForNowBureau() = 20;
    P::getZhuanShiForNowBureau() = 30;
    P::ResetOnGameStart();
    EXPECT_EQ(P::getCoinForNowBureau() + P::getXpForNowBureau() + P::getZhuanShiForNowBureau(), 0);
    P::SetinGuideStates(true);
    EXPECT_TRUE(P::inGuideStates());
}

TEST(PlayerGlobalData, LevelTableRows) {
    test::Harness h;
    for (int i = 0; i < P::allPassLength; ++i)
        EXPECT_EQ(P::GetUnlockLevel(i + 1), P::lockPassLevel[i]) << i + 1;
    EXPECT_EQ(P::GetLevelDataBylevel(17), nullptr);
    EXPECT_EQ(P::GetUnlockLevel(17), 0);
    EXPECT_EQ(P::GetPayOutTypeByLevel(), 0);  // room 0 is not in the table
    ASSERT_NE(P::GetLevelDataBylevel(16), nullptr);
    EXPECT_TRUE(P::GetLevelDataBylevel(16)->contains("paytype"));

    // A broken table gives no rows instead of failing.
    P::UseGameLevelData(std::make_shared<const eng::Json>(eng::Json::array({1, 2})));
    EXPECT_EQ(P::GetLevelDataBylevel(1), nullptr);
    EXPECT_EQ(P::GetUnlockLevel(2), 0);
}

TEST(PlayerGlobalData, HeadPictureBuiltInIsLoadedOnceAndCached) {
    test::Harness h;
    P::SetHeadPicSprite(nullptr);  // nothing to show it in: nothing happens
    EXPECT_EQ(P::headPicSprite(), nullptr);

    eng::Node* root = h.rt().CreateRoot("Head");
    auto* image = root->AddComponent<eng::Image>();
    P::SetplayerUseHeadPicIndex("3");
    P::SetHeadPicSprite(image);
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite, P::headPicSprite());
    EXPECT_EQ(image->sprite->width, 128);

    // Later images get the cached picture even after the choice changes; the chooser replaces the cache.
    P::SetplayerUseHeadPicIndex("5");
    auto* other = root->CreateChild("Other")->AddComponent<eng::Image>();
    P::SetHeadPicSprite(other);
    EXPECT_EQ(other->sprite, image->sprite);

    // A missing built-in picture shows an empty picture.
    P::headPicSprite() = nullptr;
    P::SetplayerUseHeadPicIndex("99");
    P::SetHeadPicSprite(other);
    EXPECT_EQ(other->sprite, nullptr);
}

TEST(PlayerGlobalData, HeadPictureOwnPhotoLoadsFromTheDataFolder) {
    namespace fs = std::filesystem;
    test::TempDir temp;
    const fs::path& dir = temp.path;
    test::Harness::Options o;
    // The data folder is taken from the place of the prefs file, so the photo goes beside it.
    o.prefsPath = (dir / "prefs.sqlite").string();
    {
        test::Harness h(o);
        EXPECT_EQ(P::privateDataFolder(), dir.string());
        P::SetplayerUseHeadPicIndex("-1");
        eng::Node* root = h.rt().CreateRoot("Head");
        auto* image = root->AddComponent<eng::Image>();

        // No photo yet: the image keeps what it showed.
        auto placeholder = h.rt().resources().LoadSprite("Sprite/BingoXiaoChu/HeadPic/0");
        image->sprite = placeholder;
        // The loader answers from a worker thread, so these waits are in real time (bounded).
        auto stepUntil = [&](const std::function<bool()>& done) {
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!done() && std::chrono::steady_clock::now() < until) {
                h.Frames(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        };
        P::SetHeadPicSprite(image);
        stepUntil([&] { return h.Logged("request error"); });
        // A failed load neither touches the image nor fills the cache, which lets the second
        // SetHeadPicSprite below try again once the photo exists. A missing built-in picture, by
        // contrast, empties the image.
        EXPECT_EQ(image->sprite, placeholder);
        EXPECT_EQ(P::headPicSprite(), nullptr);

        auto photo = h.rt().resources().FindFile("Sprite/BingoXiaoChu/HeadPic/6", {".png"});
        ASSERT_TRUE(photo);
        fs::copy_file(*photo, dir / P::headPicTempImageName);
        P::SetHeadPicSprite(image);
        stepUntil([&] { return P::headPicSprite() != nullptr; });
        ASSERT_NE(P::headPicSprite(), nullptr);
        EXPECT_EQ(image->sprite, P::headPicSprite());
        EXPECT_NE(image->sprite, placeholder);
    }
}

// A stored 99,999,999,999 coins showed as 1,215,752,191 (the low 32 bits); it is bad input instead.
TEST(PlayerGlobalData, StoredCountsOutOfRangeAreBadInputAndGainsSaturate) {
    test::Harness h;
    h.rt().prefs().SetInt("PlayerCoinCount", 99'999'999'999LL);
    EXPECT_EQ(P::PlayerCoinCount(), 2000);
    EXPECT_TRUE(h.Logged("PlayerCoinCount holds 99999999999, out of range"));
    h.rt().prefs().SetInt("PlayerXpNumber", -3'000'000'000LL);
    EXPECT_EQ(P::PlayerXpNumber(), 0);

    P::SetPlayerCoinCount(2'147'483'000);
    // 2147483000 + 1000000 passes the int limit, so the sum has to be formed in a wider type or
    // checked before it is made. The negative gain below does not even fit in an int and ends at
    // 0.
    P::AddPlayerCoinCount(1'000'000);
    EXPECT_EQ(P::PlayerCoinCount(), 2'147'483'647);
    P::AddPlayerCoinCount(-5'000'000'000LL);
    EXPECT_EQ(P::PlayerCoinCount(), 0);
    P::SetPlayerXpNumber(2'147'483'600);
    P::AddPlayerXpNumber(1000);
    EXPECT_EQ(P::PlayerXpNumber(), 2'147'483'647);
    P::SetPlayerDiamonCount(10);
    // Diamonds are held between 0 and 1e15, a range in which a double still represents every whole
    // number.
    P::AddPlayerDiamonCount(1e300);
    EXPECT_EQ(P::PlayerDiamonCount(), 1e15);
    P::AddPlayerDiamonCount(-1e300);
    EXPECT_EQ(P::PlayerDiamonCount(), 0);
    // A level-up reward on top of a full purse stays full.
    P::SetPlayerCoinCount(2'147'483'647);
    P::SetPlayerCurrentLevel(1);
    P::SetPlayerXpNumber(0);
    // Hands over exactly the 200 that level 1 needs, so a reward falls due on a purse with no room
    // left for it.
    EXPECT_GE(P::AddXp(P::levelUpNeedSpinTimes(), true), 1);
    EXPECT_EQ(P::PlayerCoinCount(), 2'147'483'647);
}
