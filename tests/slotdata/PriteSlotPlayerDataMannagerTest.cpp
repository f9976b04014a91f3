/*
 * Checks how the slot store keeps its values in the preferences. A per-room value is a JSON object
 * under one key, with the room number as member name, and the current room in PlayerGlobalData
 * picks the member. The tests either write through the static accessors and look at the raw text,
 * or plant raw text and read it through the accessors.
 */
#include <gtest/gtest.h>

#include "bingo/PlayerDataMannager.h"
#include "engine/Prefs.h"
#include "profile/PlayerGlobalData.h"
#include "slotdata/PriteSlotPlayerDataMannager.h"
#include "tests/support/Harness.h"

using S = PriteSlotPlayerDataMannager;

TEST(PriteSlotPlayerDataMannager, PerRoomValuesStartAtZeroAndStoreOnlyTheirRoom) {
    test::Harness h;
    eng::Prefs& prefs = h.rt().prefs();
    PlayerGlobalData::gameNowrRoomId() = 3;
    S::SetplayerGameDiamonCount(2);
    EXPECT_EQ(prefs.GetString("playerGameDiamonCount"), R"({"3":2})");
    // These rooms have no member although the key exists with one for room 3, so each must fall
    // back to the default and not to another room's value.
    for (int room : {0, 1, 16}) {
        PlayerGlobalData::gameNowrRoomId() = room;
        EXPECT_EQ(S::playerGameDiamonCount(), 0);
        EXPECT_EQ(S::PlayerGetFirstGetGameDiamonTime(), "");  // the integer default reads as empty text
    }
    EXPECT_EQ(prefs.GetString("playerGameDiamonCount"), R"({"3":2})");  // reading stores nothing

    // The same value again writes nothing.
    PlayerGlobalData::gameNowrRoomId() = 3;
    // Taking the key away directly makes a skipped write visible. The setter can't be comparing
    // with the stored text, which is gone by then, so an absent key afterwards shows that the
    // equal value was dropped.
    prefs.DeleteKey("playerGameDiamonCount");
    S::SetplayerGameDiamonCount(2);
    EXPECT_FALSE(prefs.HasKey("playerGameDiamonCount"));

    S::SetPlayerGetFirstGetGameDiamonTime("637000000000000000");
    EXPECT_EQ(S::PlayerGetFirstGetGameDiamonTime(), "637000000000000000");
    // Five billion is above the 32-bit limit of 2,147,483,647, so it comes back whole only if each
    // step on the way is 64 bits wide.
    S::SetplayerJackPotCoinCount(5'000'000'000LL);
    EXPECT_EQ(S::playerJackPotCoinCount(), 5'000'000'000LL);
    S::SetPlayerGameCoinForDiamon(120);
    EXPECT_EQ(prefs.GetString("PlayerGameCoinForDiamon"), R"({"3":120})");
    S::SetplayerLastAskPlayerBuySpinTime("637000000000000001");
    // This preference key ends in "Key", unlike the accessor's name, and the value is stored as
    // quoted text where the counts are bare numbers.
    EXPECT_EQ(prefs.GetString("playerLastAskPlayerBuySpinTimeKey"), R"({"3":"637000000000000001"})");
    EXPECT_EQ(S::playerLastAskPlayerBuySpinTime(), "637000000000000001");
}

TEST(PriteSlotPlayerDataMannager, CountersStaticsAndMusicPath) {
    test::Harness h;
    EXPECT_EQ(S::playerNowSpinTime(), 0);
    S::SetplayerNowSpinTime(S::playerNowSpinTime() + 1);
    // The spin counter is a plain integer preference, not a per-room object, so it reads the same
    // way in whatever room is current.
    EXPECT_EQ(h.rt().prefs().GetInt("playerNowSpinTime"), 1);
    EXPECT_EQ(S::perBit(), 0);
    EXPECT_EQ(S::perBitTimes(), 30);
    EXPECT_EQ(S::localToWroldRate(), (eng::Vec3{1, 1, 1}));
    PlayerGlobalData::gameNowrRoomId() = 4;
    EXPECT_EQ(S::GetBackSoundPath(), "Bg/4");
}

TEST(PriteSlotPlayerDataMannager, WiderNumbersFromJsonReadAsIntegers) {
    test::Harness h;
    // 7.0 is a whole number written as a decimal and reads as 7; "x" is no number, so room 5 reads
    // 0 and the log names the key.
    h.rt().prefs().SetString("playerNowGetMapCount", R"({"2":7.0,"5":"x"})");
    PlayerGlobalData::gameNowrRoomId() = 2;
    EXPECT_EQ(S::playerNowGetMapCount(), 7);
    PlayerGlobalData::gameNowrRoomId() = 5;
    EXPECT_EQ(S::playerNowGetMapCount(), 0);
    EXPECT_TRUE(h.Logged("playerNowGetMapCount"));
}

// Both stores read their per-room values by the same rule: out of range is bad input, not clamped.
TEST(PriteSlotPlayerDataMannager, RoomValuesOutOfRangeReadAsZeroInBothStores) {
    test::Harness h;
    PlayerGlobalData::gameNowrRoomId() = 1;
    h.rt().prefs().SetString("playerGameDiamonCount", R"({"1": 99999999999, "2": 3})");
    // 1e300 fits no integer type, and converting it directly would be undefined in C++, so the
    // range has to be checked on the floating-point value first.
    h.rt().prefs().SetString("xiaoChuplayerNowGetMapAllCount", R"({"1": 1e300})");
    EXPECT_EQ(PriteSlotPlayerDataMannager::playerGameDiamonCount(), 0);
    EXPECT_EQ(PlayerDataMannager::playerNowGetMapAllCount(), 0);
    EXPECT_TRUE(h.Logged("playerGameDiamonCount has a value that is not a whole number in range for room 1"));
    EXPECT_TRUE(h.Logged("xiaoChuplayerNowGetMapAllCount has a value that is not a whole number in range"));
    // The bad member for room 1 must not spoil its neighbour: room 2 in the same object still
    // reads 3.
    PlayerGlobalData::gameNowrRoomId() = 2;
    EXPECT_EQ(PriteSlotPlayerDataMannager::playerGameDiamonCount(), 3);
    // The slot store's 64-bit jackpot keeps what fits in 64 bits.
    h.rt().prefs().SetString("slotsPlayerJackPotCount", R"({"2": 99999999999})");
    EXPECT_EQ(PriteSlotPlayerDataMannager::playerJackPotCoinCount(), 99'999'999'999LL);
}
