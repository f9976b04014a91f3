#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/Json.h"
#include "engine/Math.h"

// Counters and per-room values that the bingo modes keep through the pirate slot store: the round
// counter and the bonus-pool values per room. Static store; per-room values are {room id: value} JSON
// texts kept by RoomMaps (parsed once, held in memory, written back on change).
class PriteSlotPlayerDataMannager {
public:
    struct Statics {
        eng::Vec3 localToWroldRate{1, 1, 1};
        std::int32_t perBit = 0;
        std::int32_t perBitTimes = 30;
    };
    static Statics& S();

    // ---- plain counters ----
    static int playerNowSpinTime();
    static void SetplayerNowSpinTime(int v);
    static int playerStartCoinCount();
    static void SetplayerStartCoinCount(int v);
    static int playerLastUpLevelSpinTimes();
    static void SetplayerLastUpLevelSpinTimes(int v);

    // ---- per-room values (the room being played) ----
    static int PlayerGameCoinForDiamon();
    static void SetPlayerGameCoinForDiamon(int v);
    static std::string PlayerGetFirstGetGameDiamonTime();
    static void SetPlayerGetFirstGetGameDiamonTime(const std::string& v);
    static int playerGameDiamonCount();
    static void SetplayerGameDiamonCount(int v);
    static int playerNowGetMapCount();
    static void SetplayerNowGetMapCount(int v);
    static std::int64_t playerJackPotCoinCount();
    static void SetplayerJackPotCoinCount(std::int64_t v);
    static std::string playerLastAskPlayerBuySpinTime();
    static void SetplayerLastAskPlayerBuySpinTime(const std::string& v);

    static eng::Vec3& localToWroldRate();
    static std::int32_t& perBit();
    static std::int32_t& perBitTimes();
    // The per-room maps (RoomMaps::All()).
    static std::unordered_map<std::string, eng::Json>& playerNeedSavaData();

    // The room's value under key (0 when it has none yet, kept in memory only).
    static const eng::Json& GetPlayerSaveData(const std::string& key);
    // Writes the whole table back, unless the room already holds value.
    static void SavePlayerData(const std::string& key, const eng::Json& value);

    // "Bg/" + room id: the room's background music.
    static std::string GetBackSoundPath();
};
