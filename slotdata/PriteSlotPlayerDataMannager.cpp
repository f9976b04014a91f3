#include "slotdata/PriteSlotPlayerDataMannager.h"

#include <climits>

#include "core/CurrentRoom.h"
#include "core/PrefsReader.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"

namespace {
const std::string kSpinKey = "playerNowSpinTime";
const std::string kStartCoinKey = "playerStartCoinCount";
const std::string kLastUpLevelKey = "playerLastUpLevelSpinTimes";
const std::string kPoolCoinKey = "PlayerGameCoinForDiamon";
const std::string kFirstDiamondKey = "PlayerGetFirstGetGameDiamonTime";
const std::string kPoolDiamondKey = "playerGameDiamonCount";
const std::string kMapCountKey = "playerNowGetMapCount";
const std::string kJackPotKey = "slotsPlayerJackPotCount";
const std::string kAskBuySpinKey = "playerLastAskPlayerBuySpinTimeKey";

eng::Prefs& P() { return eng::Runtime::Current().prefs(); }

eng::Json& Table(const std::string& key) {
    auto& cache = PriteSlotPlayerDataMannager::S().playerNeedSavaData;
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto j = PrefsReader::JsonObject(key);
    return cache.emplace(key, j ? std::move(*j) : eng::Json::object()).first->second;
}

// Room values come back from JSON as whatever number kind was written; a text where a number belongs
// reads as 0.
std::int64_t AsInt64(const std::string& key, const eng::Json& v) {
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (d >= static_cast<double>(INT64_MIN) && d < static_cast<double>(INT64_MAX))
            return static_cast<std::int64_t>(d);
    }
    if (!v.is_null())
        PrefsReader::Report(key, "has a value that is not a number for room " +
                                     std::to_string(CurrentRoom::Id()) + "; using 0");
    return 0;
}
int AsInt(const std::string& key, const eng::Json& v) {
    std::int64_t x = AsInt64(key, v);
    return static_cast<int>(x < INT_MIN ? INT_MIN : x > INT_MAX ? INT_MAX : x);
}
// Text values answer empty while the room still holds the integer default.
std::string AsText(const eng::Json& v) { return v.is_string() ? v.get<std::string>() : std::string(); }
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
    return AsInt(kPoolCoinKey, GetPlayerSaveData(kPoolCoinKey));
}
void PriteSlotPlayerDataMannager::SetPlayerGameCoinForDiamon(int v) { SavePlayerData(kPoolCoinKey, v); }
std::string PriteSlotPlayerDataMannager::PlayerGetFirstGetGameDiamonTime() {
    return AsText(GetPlayerSaveData(kFirstDiamondKey));
}
void PriteSlotPlayerDataMannager::SetPlayerGetFirstGetGameDiamonTime(const std::string& v) {
    SavePlayerData(kFirstDiamondKey, v);
}
int PriteSlotPlayerDataMannager::playerGameDiamonCount() {
    return AsInt(kPoolDiamondKey, GetPlayerSaveData(kPoolDiamondKey));
}
void PriteSlotPlayerDataMannager::SetplayerGameDiamonCount(int v) { SavePlayerData(kPoolDiamondKey, v); }
int PriteSlotPlayerDataMannager::playerNowGetMapCount() {
    return AsInt(kMapCountKey, GetPlayerSaveData(kMapCountKey));
}
void PriteSlotPlayerDataMannager::SetplayerNowGetMapCount(int v) { SavePlayerData(kMapCountKey, v); }
std::int64_t PriteSlotPlayerDataMannager::playerJackPotCoinCount() {
    return AsInt64(kJackPotKey, GetPlayerSaveData(kJackPotKey));
}
void PriteSlotPlayerDataMannager::SetplayerJackPotCoinCount(std::int64_t v) {
    SavePlayerData(kJackPotKey, v);
}
std::string PriteSlotPlayerDataMannager::playerLastAskPlayerBuySpinTime() {
    return AsText(GetPlayerSaveData(kAskBuySpinKey));
}
void PriteSlotPlayerDataMannager::SetplayerLastAskPlayerBuySpinTime(const std::string& v) {
    SavePlayerData(kAskBuySpinKey, v);
}

eng::Vec3& PriteSlotPlayerDataMannager::localToWroldRate() { return S().localToWroldRate; }
std::int32_t& PriteSlotPlayerDataMannager::perBit() { return S().perBit; }
std::int32_t& PriteSlotPlayerDataMannager::perBitTimes() { return S().perBitTimes; }
std::unordered_map<std::string, eng::Json>& PriteSlotPlayerDataMannager::playerNeedSavaData() {
    return S().playerNeedSavaData;
}

const eng::Json& PriteSlotPlayerDataMannager::GetPlayerSaveData(const std::string& key) {
    eng::Json& table = Table(key);
    std::string id = std::to_string(CurrentRoom::Id());
    auto it = table.find(id);
    if (it != table.end()) return *it;
    return table[id] = 0;
}

void PriteSlotPlayerDataMannager::SavePlayerData(const std::string& key, const eng::Json& value) {
    if (GetPlayerSaveData(key) == value) return;
    eng::Json& table = Table(key);
    table[std::to_string(CurrentRoom::Id())] = value;
    P().SetString(key, table.dump());
}

std::string PriteSlotPlayerDataMannager::GetBackSoundPath() {
    return "Bg/" + std::to_string(CurrentRoom::Id());
}
