/*
 * Getters and setters here go to one of two places: three plain counters sit in the preferences
 * under a fixed key, while the per-room values go through RoomMaps under a key plus the current
 * room's id. The room is looked up on every call, so reading a value, changing it and saving it
 * must happen while the same room is current, or one room's figure lands in another. The scratch
 * values behind S() are held by the runtime, and nothing here saves them.
 */
#include "slotdata/PriteSlotPlayerDataMannager.h"

#include <climits>

#include "core/CurrentRoom.h"
#include "core/PrefsReader.h"
#include "core/RoomMaps.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"

namespace {
// These strings name values in the player's save, so changing even the case of a letter makes
// existing progress read as unset. The first three are plain counters; from kPoolCoinKey on, each
// names a per-room map.
const std::string kSpinKey = "playerNowSpinTime";
const std::string kStartCoinKey = "playerStartCoinCount";
const std::string kLastUpLevelKey = "playerLastUpLevelSpinTimes";
const std::string kPoolCoinKey = "PlayerGameCoinForDiamon";
const std::string kFirstDiamondKey = "PlayerGetFirstGetGameDiamonTime";
const std::string kPoolDiamondKey = "playerGameDiamonCount";
const std::string kMapCountKey = "playerNowGetMapCount";
const std::string kJackPotKey = "slotsPlayerJackPotCount";
const std::string kAskBuySpinKey = "playerLastAskPlayerBuySpinTimeKey";

// Fetched anew each time, because a kept reference would still point at the old store once another
// Runtime is current.
eng::Prefs& P() { return eng::Runtime::Current().prefs(); }

int Room() { return CurrentRoom::Id(); }
}  // namespace

PriteSlotPlayerDataMannager::Statics& PriteSlotPlayerDataMannager::S() {
    return eng::Runtime::Current().Statics<PriteSlotPlayerDataMannager::Statics>();
}

int PriteSlotPlayerDataMannager::playerNowSpinTime() { return PrefsReader::Int(kSpinKey, 0); }
void PriteSlotPlayerDataMannager::SetplayerNowSpinTime(int v) { P().SetInt(kSpinKey, v); }
int PriteSlotPlayerDataMannager::playerStartCoinCount() { return PrefsReader::Int(kStartCoinKey, 0); }
void PriteSlotPlayerDataMannager::SetplayerStartCoinCount(int v) { P().SetInt(kStartCoinKey, v); }
int PriteSlotPlayerDataMannager::playerLastUpLevelSpinTimes() { return PrefsReader::Int(kLastUpLevelKey, 0); }
void PriteSlotPlayerDataMannager::SetplayerLastUpLevelSpinTimes(int v) { P().SetInt(kLastUpLevelKey, v); }

int PriteSlotPlayerDataMannager::PlayerGameCoinForDiamon() {
    return RoomMaps::GetInt(kPoolCoinKey, Room());
}
void PriteSlotPlayerDataMannager::SetPlayerGameCoinForDiamon(int v) { SavePlayerData(kPoolCoinKey, v); }
std::string PriteSlotPlayerDataMannager::PlayerGetFirstGetGameDiamonTime() {
    return RoomMaps::GetText(kFirstDiamondKey, Room());
}
void PriteSlotPlayerDataMannager::SetPlayerGetFirstGetGameDiamonTime(const std::string& v) {
    SavePlayerData(kFirstDiamondKey, v);
}
int PriteSlotPlayerDataMannager::playerGameDiamonCount() {
    return RoomMaps::GetInt(kPoolDiamondKey, Room());
}
void PriteSlotPlayerDataMannager::SetplayerGameDiamonCount(int v) { SavePlayerData(kPoolDiamondKey, v); }
int PriteSlotPlayerDataMannager::playerNowGetMapCount() {
    return RoomMaps::GetInt(kMapCountKey, Room());
}
void PriteSlotPlayerDataMannager::SetplayerNowGetMapCount(int v) { SavePlayerData(kMapCountKey, v); }
// 64 bits wide, unlike the other counts: a jackpot of 3,000,000,000 would not fit in an int.
std::int64_t PriteSlotPlayerDataMannager::playerJackPotCoinCount() {
    return RoomMaps::GetInt64(kJackPotKey, Room());
}
void PriteSlotPlayerDataMannager::SetplayerJackPotCoinCount(std::int64_t v) {
    SavePlayerData(kJackPotKey, v);
}
std::string PriteSlotPlayerDataMannager::playerLastAskPlayerBuySpinTime() {
    return RoomMaps::GetText(kAskBuySpinKey, Room());
}
void PriteSlotPlayerDataMannager::SetplayerLastAskPlayerBuySpinTime(const std::string& v) {
    SavePlayerData(kAskBuySpinKey, v);
}

// These three return references, so callers change the value by assigning to the result.
eng::Vec3& PriteSlotPlayerDataMannager::localToWroldRate() { return S().localToWroldRate; }
std::int32_t& PriteSlotPlayerDataMannager::perBit() { return S().perBit; }
std::int32_t& PriteSlotPlayerDataMannager::perBitTimes() { return S().perBitTimes; }
std::unordered_map<std::string, eng::Json>& PriteSlotPlayerDataMannager::playerNeedSavaData() {
    return RoomMaps::All();
}

const eng::Json& PriteSlotPlayerDataMannager::GetPlayerSaveData(const std::string& key) {
    return RoomMaps::Get(key, Room());
}

// The per-room setters all end here, their int, 64-bit or text argument converted to Json. In room
// 3, SetplayerNowGetMapCount(2) stores 2 for room 3 only.
void PriteSlotPlayerDataMannager::SavePlayerData(const std::string& key, const eng::Json& value) {
    RoomMaps::Set(key, Room(), value);
}

// Room 2 gives "Bg/2".
std::string PriteSlotPlayerDataMannager::GetBackSoundPath() {
    return "Bg/" + std::to_string(CurrentRoom::Id());
}
