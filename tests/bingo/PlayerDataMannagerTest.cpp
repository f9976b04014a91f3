#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "bingo/PlayerDataMannager.h"
#include "engine/Prefs.h"
#include "profile/PlayerGlobalData.h"
#include "tests/support/Harness.h"

using D = PlayerDataMannager;

namespace {
// The tables saved as text are made at once in a store with a database behind it and when read in the
// simulator's plain table: both must read the same.
constexpr const char* kStores[] = {":memory:", ""};
test::Harness::Options Store(const char* path) {
    test::Harness::Options o;
    o.prefsPath = path;
    return o;
}

eng::Json Stored(test::Harness& h, const std::string& key) {
    auto j = eng::ParseJson(h.rt().prefs().GetString(key));
    return j ? *j : eng::Json();
}
}  // namespace

TEST(PlayerDataMannager, InventoryDefaultsAndKeys) {
    test::Harness h;
    for (ItemType t : {ItemType::Coin, ItemType::Xp, ItemType::Bingo, ItemType::Box, ItemType::AutoSelect1,
                       ItemType::AutoSelect2, ItemType::AutoSelect3, ItemType::ZhuanShi, ItemType::AddBall_1})
        EXPECT_EQ(D::GetToolsCount(t), 2) << D::ToolsTypeToKey(t);
    EXPECT_EQ(D::GetToolsCount(ItemType::AddTime), 0);
    EXPECT_EQ(D::GetToolsCount(ItemType::AutoSelect4), 0);
    for (ItemType t : {ItemType::Diamond, ItemType::None, ItemType::BingoEffect, ItemType::MapSprite,
                       static_cast<ItemType>(99)})
        EXPECT_EQ(D::GetToolsCount(t), -1);
    EXPECT_EQ(D::GetAllToolsCount(), 18);
    EXPECT_FALSE(h.rt().prefs().HasKey("PlayerGameToolsData"));  // reading writes nothing

    EXPECT_STREQ(D::ToolsTypeToKey(ItemType::Coin), "AddCoin");
    EXPECT_STREQ(D::ToolsTypeToKey(ItemType::Diamond), "NULL");
    for (int t = 0; t <= 14; ++t) {
        const char* key = D::ToolsTypeToKey(static_cast<ItemType>(t));
        ItemType back = D::ToolsKeyToType(key);
        EXPECT_EQ(back, std::string(key) == "NULL" ? ItemType::None : static_cast<ItemType>(t)) << key;
    }
    EXPECT_EQ(D::ToolsKeyToType(""), ItemType::None);
    EXPECT_EQ(D::ToolsKeyToType("Rocket"), ItemType::None);
}

TEST(PlayerDataMannager, InventoryChangesFloorAtZeroAndSaveOnRequest) {
    test::Harness h;
    D::ChangeToolsCount(ItemType::Bingo, -5, true);
    EXPECT_EQ(D::GetToolsCount(ItemType::Bingo), 0);
    eng::Json saved = Stored(h, "PlayerGameToolsData");
    EXPECT_EQ(saved["Bingo"], 0);
    EXPECT_EQ(saved["AddCoin"], 2);  // the defaults reach the store with the first save

    D::ChangeToolsCount(ItemType::AddTime, 3, false);  // absent from the table: starts from 0
    EXPECT_EQ(D::GetToolsCount(ItemType::AddTime), 3);
    EXPECT_FALSE(Stored(h, "PlayerGameToolsData").contains("AddTime"));
    D::SaveToolsData();
    EXPECT_EQ(Stored(h, "PlayerGameToolsData")["AddTime"], 3);

    D::ChangeToolsCount(ItemType::Diamond, 4, true);  // no inventory key: never changed
    EXPECT_EQ(D::GetToolsCount(ItemType::Diamond), -1);
    D::ChangeToolsCount(ItemType::Coin, 2147483647, true);  // no wrap-around
    EXPECT_EQ(D::GetToolsCount(ItemType::Coin), 2147483647);
    // A negative count in the stored text (a damaged save) reads as none, not as a debt.
    D::SetPlayerGameToolsData(R"({"Bingo":-3,"AddXp":4})");
    EXPECT_EQ(D::GetToolsCount(ItemType::Bingo), 0);
    EXPECT_EQ(D::GetToolsCount(ItemType::Xp), 4);
}

TEST(PlayerDataMannager, JackpotTableIsCreatedAndSavedOnFirstRead) {
    for (const char* store : kStores) {
        SCOPED_TRACE(store);
        test::Harness h(Store(store));
        PlayerGlobalData::gameNowrRoomId() = 1;
        EXPECT_FALSE(h.rt().prefs().HasKey("gameDataBigJiangData"));
        EXPECT_EQ(D::DaJiangNumber(), 10000);
        eng::Json saved = Stored(h, "gameDataBigJiangData");
        ASSERT_TRUE(saved.contains("1"));
        EXPECT_EQ(saved["1"]["jackpot"], 10000);
        EXPECT_EQ(saved["1"]["boundspool"], 2000);
        EXPECT_EQ(saved["1"]["diamoncount"], 0);
        EXPECT_EQ(saved["1"]["firstgetdiamontime"], "");

        D::SetplayerGameDiamonCount(3);
        D::SetPlayerGetFirstGetGameDiamonTime("638000000000000000");
        D::SetPlayerGameCoinForDiamon(2550);
        D::SetDaJiangNumber(0);
        saved = Stored(h, "gameDataBigJiangData");
        EXPECT_EQ(saved["1"], (eng::Json{{"jackpot", 0},
                                         {"boundspool", 2550},
                                         {"diamoncount", 3},
                                         {"firstgetdiamontime", "638000000000000000"}}));
        EXPECT_EQ(D::PlayerStartGameCoinForDiamon(), 2000);  // the table's value, not the pool's
        // The table is written by hand, as the JSON writer would write it (escapes included).
        D::SetPlayerGetFirstGetGameDiamonTime("63800\"0\n");
        EXPECT_EQ(h.rt().prefs().GetString("gameDataBigJiangData"), Stored(h, "gameDataBigJiangData").dump());
        D::SetPlayerGetFirstGetGameDiamonTime("638000000000000000");

        PlayerGlobalData::gameNowrRoomId() = 2;
        EXPECT_EQ(D::PlayerGameCoinForDiamon(), 3000);
        EXPECT_EQ(Stored(h, "gameDataBigJiangData").size(), 2u);

        PlayerGlobalData::gameNowrRoomId() = 40;  // not in the level table
        EXPECT_EQ(D::DaJiangNumber(), 0);
        EXPECT_EQ(D::PlayerStartGameCoinForDiamon(), 0);
        EXPECT_EQ(D::titlePath(), "");
        EXPECT_TRUE(D::yaZhuLevel().empty());
        EXPECT_EQ(D::GetYaZhulevelIndex(5), 0);

        // Growth per second: every whole number from 10 to 199, the ends included.
        int least = 1000, most = 0;
        for (int i = 0; i < 5000; ++i) {
            int add = D::bigJiangAddPerSecode();
            least = std::min(least, add);
            most = std::max(most, add);
        }
        EXPECT_EQ(least, 10);
        EXPECT_EQ(most, 199);
    }
}

TEST(PlayerDataMannager, JackpotMembersReadBackWhatWasLastWrittenInEveryRoom) {
    for (const char* store : kStores) {
        SCOPED_TRACE(store);
        test::Harness h(Store(store));
        // A saved table with a damaged member in room 1 and a room 2 of its own.
        h.rt().prefs().SetString("gameDataBigJiangData",
                                 R"({"1":{"jackpot":"lots","boundspool":2100,"diamoncount":2,"firstgetdiamontime":7},)"
                                 R"("2":{"jackpot":900,"boundspool":3100,"diamoncount":4,"firstgetdiamontime":"5"}})");
        PlayerGlobalData::gameNowrRoomId() = 1;
        EXPECT_EQ(D::DaJiangNumber(), 10000);                 // damaged: the room's starting value
        EXPECT_EQ(D::PlayerGetFirstGetGameDiamonTime(), "");  // not a text: none
        EXPECT_EQ(D::PlayerGameCoinForDiamon(), 2100);
        EXPECT_EQ(D::playerGameDiamonCount(), 2);
        D::SetPlayerGameCoinForDiamon(2150);
        D::SetplayerGameDiamonCount(3);
        D::SetPlayerGetFirstGetGameDiamonTime("638");
        EXPECT_EQ(D::PlayerGameCoinForDiamon(), 2150);
        EXPECT_EQ(D::playerGameDiamonCount(), 3);
        EXPECT_EQ(D::PlayerGetFirstGetGameDiamonTime(), "638");
        EXPECT_EQ(Stored(h, "gameDataBigJiangData")["1"]["jackpot"], "lots");  // kept until it is written
        D::SetDaJiangNumber(10000);  // the value it read as: written all the same, over the damaged one
        EXPECT_EQ(Stored(h, "gameDataBigJiangData")["1"]["jackpot"], 10000);

        PlayerGlobalData::gameNowrRoomId() = 2;
        EXPECT_EQ(D::DaJiangNumber(), 900);
        EXPECT_EQ(D::playerGameDiamonCount(), 4);
        EXPECT_EQ(D::PlayerGetFirstGetGameDiamonTime(), "5");
        D::SetplayerGameDiamonCount(0);
        PlayerGlobalData::gameNowrRoomId() = 1;
        EXPECT_EQ(D::playerGameDiamonCount(), 3);
        EXPECT_EQ(D::PlayerGameCoinForDiamon(), 2150);
        PlayerGlobalData::gameNowrRoomId() = 2;
        EXPECT_EQ(D::playerGameDiamonCount(), 0);
        eng::Json saved = Stored(h, "gameDataBigJiangData");
        EXPECT_EQ(saved["1"]["diamoncount"], 3);
        EXPECT_EQ(saved["2"]["diamoncount"], 0);
        EXPECT_EQ(saved["2"]["boundspool"], 3100);
    }
}

TEST(PlayerDataMannager, RoomDataAndNearestBet) {
    test::Harness h;
    PlayerGlobalData::UseGameLevelData(std::make_shared<const eng::Json>(eng::Json::parse(
        R"({"1":{"title":"Sprite/BingoXiaoChu/Title/1","yazhulevel":[10,20],"spritetype":2,
             "spritecomplishreward":25,"jackpot":500,"boundspool":70},"2":"not a room"})")));
    PlayerGlobalData::gameNowrRoomId() = 1;
    EXPECT_EQ(D::titlePath(), "Sprite/BingoXiaoChu/Title/1");
    EXPECT_EQ(D::yaZhuLevel(), (std::vector<int>{10, 20}));
    for (auto [count, index] : {std::pair{15, 0}, {16, 1}, {14, 0}, {-100, 0}, {1000, 1}, {20, 1}})
        EXPECT_EQ(D::GetYaZhulevelIndex(count), index) << count;
    EXPECT_EQ(D::xiaochuBingoMapNowLevel(), 2);
    EXPECT_EQ(D::xiaochuComplishSpriteReward(), 25);
    EXPECT_EQ(D::DaJiangNumber(), 500);
    EXPECT_EQ(D::GetGameDataByGameLevel(2), nullptr);
    EXPECT_EQ(D::GetRoomData(2), nullptr);
}

TEST(PlayerDataMannager, SettingsAndRoundState) {
    test::Harness h;
    EXPECT_EQ(D::systemyCallNumberSpeedLevel(), 2);
    EXPECT_FLOAT_EQ(D::callNumberSpeedToTime(), 4);
    for (auto [level, seconds] :
         {std::pair{1, 5.f}, {2, 4.f}, {3, 3.f}, {4, 2.f}, {5, 1.f}, {7, 1.f}, {0, 1.f}}) {
        D::SetsystemyCallNumberSpeedLevel(level);
        EXPECT_FLOAT_EQ(D::callNumberSpeedToTime(), seconds) << level;
    }
    EXPECT_EQ(D::vdioBingoIsAutoSelectNumber(), 0);
    EXPECT_EQ(D::playerLastCardCount(), 2);
    EXPECT_EQ(D::playerEarnZhuanshiCountForGame() + D::playerLostZhuanshiCountForGame() +
                  D::playerEarnZhuanshiLastSpin(),
              0);
    D::SetplayerEarnZhuanshiLastSpin(12);
    EXPECT_EQ(h.rt().prefs().GetInt("playerEarnZhuanshiLastSpin"), 12);
    D::SetplayerLostZhuanshiCountForGame(4);
    EXPECT_EQ(h.rt().prefs().GetInt("playerLostZhuanshiCountForGameKey"), 4);

    EXPECT_EQ(D::gameState(), GameState::Init);
    D::gameState() = GameState::GameOver;
    D::UserIsGetBigJiangDiao() = true;
    D::getBoxForNowBureau() = 3;
    D::palyerNowBureauGetXiaochuMapCount() = 2;
    D::TatalBetNumber() = 40;
    D::ResetOnGameStart();
    EXPECT_EQ(D::CardCount(), 2);
    EXPECT_EQ(D::TatalBetNumber(), 0);
    EXPECT_EQ(D::gameState(), GameState::Init);
    EXPECT_FALSE(D::UserIsGetBigJiangDiao());
    EXPECT_EQ(D::getBoxForNowBureau() + D::palyerNowBureauGetXiaochuMapCount(), 0);
}

TEST(PlayerDataMannager, TargetBagHoldsTenDrawsPerCardCount) {
    for (const char* store : kStores) {
        SCOPED_TRACE(store);
        test::Harness h(Store(store));
        const std::map<int, std::multiset<int>> expected{
            {1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 2}},
            {2, {1, 1, 1, 1, 1, 1, 2, 2, 3, 4}},
            {3, {1, 1, 1, 2, 2, 2, 3, 3, 4, 4}},
            {4, {1, 1, 2, 2, 2, 2, 3, 3, 4, 4}},
        };
        for (auto& [cards, bag] : expected) {
            std::multiset<int> drawn;
            for (int i = 0; i < 10; ++i) {
                drawn.insert(D::NowPlayerNeedGetBingoCount(cards));
                EXPECT_EQ(Stored(h, "VdioBingoNowPlayerNeedGetBingoCount")[std::to_string(cards)].size(),
                          static_cast<std::size_t>(9 - i));
            }
            EXPECT_EQ(drawn, bag) << cards << " cards";
        }
        // The eleventh draw starts a new bag.
        D::NowPlayerNeedGetBingoCount(1);
        EXPECT_EQ(Stored(h, "VdioBingoNowPlayerNeedGetBingoCount")["1"].size(), 9u);
        EXPECT_EQ(D::NowPlayerNeedGetBingoCount(0), 0);
        EXPECT_EQ(D::NowPlayerNeedGetBingoCount(5), 0);

        std::vector<int> list;
        D::CreateBingoCountList(list, 2);
        EXPECT_EQ(list, (std::vector<int>{1, 1, 1, 1, 1, 1, 2, 2, 3, 4}));
    }
}

// A new bag is shuffled twice: the list shuffle once leaves the one-card bag's 2 late in the bag (on
// average at place 4.87 of 0..9, first only 7.8 % of the time); twice it comes at any place about as often.
TEST(PlayerDataMannager, TargetBagsTwoBingoRoundComesAtAnyPlace) {
    test::Harness h;
    const int bags = 5000;  // a fresh store: each ten draws are one whole bag
    double placeSum = 0;
    int first = 0;
    for (int b = 0; b < bags; ++b)
        for (int place = 0; place < 10; ++place)
            if (D::NowPlayerNeedGetBingoCount(1) == 2) {
                placeSum += place;
                first += place == 0 ? 1 : 0;
            }
    EXPECT_NEAR(placeSum / bags, 4.5, 0.17);
    EXPECT_NEAR(static_cast<double>(first) / bags, 0.098, 0.017);
}

TEST(PlayerDataMannager, NumbersForRangeDrawFromASharedPool) {
    test::Harness h;
    auto& pool = D::canUseNumbers();
    std::vector<int> first = D::CreateNumbersForRange(1, 16, 5, true);
    ASSERT_EQ(first.size(), 5u);
    std::set<int> seen(first.begin(), first.end());
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_GE(*seen.begin(), 1);
    EXPECT_LE(*seen.rbegin(), 15);
    EXPECT_EQ(pool.size(), 10u);
    for (int v : first) EXPECT_EQ(std::count(pool.begin(), pool.end(), v), 0);

    // Without a refresh the next draws take what is left.
    std::vector<int> second = D::CreateNumbersForRange(1, 16, 5, false);
    std::vector<int> third = D::CreateNumbersForRange(1, 16, 5, false);
    for (int v : second) seen.insert(v);
    for (int v : third) seen.insert(v);
    EXPECT_EQ(seen.size(), 15u);
    EXPECT_TRUE(pool.empty());

    // Too few left: the rest is handed out first, then the refilled range supplies the others, and the
    // numbers handed out just before the refill stay in the pool.
    D::CreateNumbersForRange(1, 16, 12, true);
    std::vector<int> left = pool;
    ASSERT_EQ(left.size(), 3u);
    std::vector<int> mixed = D::CreateNumbersForRange(1, 16, 5, false);
    ASSERT_EQ(mixed.size(), 5u);
    EXPECT_TRUE(std::equal(left.begin(), left.end(), mixed.begin()));
    EXPECT_EQ(std::set<int>(mixed.begin(), mixed.end()).size(), 5u);
    EXPECT_EQ(pool.size(), 13u);
    for (int v : left) EXPECT_EQ(std::count(pool.begin(), pool.end(), v), 1);

    // Numbers of the next range left in the pool stay out of a draw, the range's end among them.
    for (int i = 0; i < 20; ++i) {
        D::CreateNumbersForRange(16, 31, 5, true);
        for (int v : D::CreateNumbersForRange(1, 16, 5, false)) ASSERT_LE(v, 15);
    }
    EXPECT_EQ(D::CreateNumbersForRange(1, 4, 5, true).size(), 3u);  // the range is smaller than asked
    EXPECT_TRUE(D::CreateNumbersForRange(5, 5, 3, true).empty());
    EXPECT_TRUE(D::CreateNumbersForRange(1, 16, 0, true).empty());
}

TEST(PlayerDataMannager, PerRoomMapsWriteOnlyOnChange) {
    test::Harness h;
    eng::Prefs& prefs = h.rt().prefs();
    const std::string key = "xiaoChuplayerNowGetMapAllCount";
    PlayerGlobalData::gameNowrRoomId() = 1;
    EXPECT_EQ(D::playerNowGetMapAllCount(), 0);
    D::SetplayerNowGetMapAllCount(0);  // already 0: nothing to write
    EXPECT_FALSE(prefs.HasKey(key));
    D::SetplayerNowGetMapAllCount(3);
    EXPECT_EQ(Stored(h, key), (eng::Json{{"1", 3}}));
    prefs.DeleteKey(key);
    D::SetplayerNowGetMapAllCount(3);  // unchanged: no write
    EXPECT_FALSE(prefs.HasKey(key));
    D::SetplayerNowGetMapAllCount(4);
    EXPECT_EQ(Stored(h, key), (eng::Json{{"1", 4}}));

    // Another room's value is written even when it equals the current room's.
    D::SavePlayerData(key, 4, 2);
    EXPECT_EQ(Stored(h, key), (eng::Json{{"1", 4}, {"2", 4}}));
    EXPECT_EQ(D::GetPlayerSaveData(key, 2), 4);

    EXPECT_FALSE(D::playerCollectFinishSpriteByRoomID());
    D::SetplayerCollectFinishSpriteByRoomID(true);
    EXPECT_TRUE(D::playerCollectFinishSpriteByRoomID());
    EXPECT_EQ(Stored(h, "xiaoChupalyerCollectFinishSpriteBylevel"), (eng::Json{{"1", 1}}));
}
