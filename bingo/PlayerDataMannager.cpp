#include "bingo/PlayerDataMannager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>

#include "core/CommonTools.h"
#include "core/PrefsReader.h"
#include "core/RoomMaps.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "profile/PlayerGlobalData.h"

namespace {
const std::string kToolsKey = "PlayerGameToolsData";
const std::string kBigJiangKey = "gameDataBigJiangData";
const std::string kMapFinishedKey = "xiaoChupalyerCollectFinishSpriteBylevel";
const std::string kMapCountKey = "xiaoChuplayerNowGetMapAllCount";
const std::string kBagKey = "VdioBingoNowPlayerNeedGetBingoCount";
const std::string kSpeedKey = "systemyCallNumberSpeedLevel";
const std::string kAutoDaubKey = "vdioBingoIsAutoSelectNumberKey";
const std::string kLastCardCountKey = "bingoPlayerLastCardCountKey";
const std::string kEarnKey = "playerEarnZhuanshiCountForGame";
const std::string kLostKey = "playerLostZhuanshiCountForGameKey";
const std::string kLastSpinKey = "playerEarnZhuanshiLastSpin";

constexpr const char* kNullKey = "NULL";
// Keys by item type 0..14; types 0, 4, 5 and 13 carry no inventory.
constexpr const char* kToolKeys[15] = {kNullKey,      "AddCoin",     "AddXp",       "Box",      kNullKey,
                                       kNullKey,      "Bingo",       "AddTime",     "ZhuanShi", "AutoSelect1",
                                       "AutoSelect2", "AutoSelect3", "AutoSelect4", kNullKey,   "AddBall_1"};

eng::Prefs& P() { return eng::Runtime::Current().prefs(); }
int Room() { return PlayerGlobalData::gameNowrRoomId(); }

// Stored numbers by the one rule of eng::JsonToInt: out of range or not a number is bad input.
bool AsInt(const eng::Json& v, int& out) {
    const auto n = eng::JsonToInt(v);
    if (n) out = *n;
    return n.has_value();
}

void LoadTools() {
    auto& s = PlayerDataMannager::S();
    if (s.toolsLoaded) return;
    s.toolsLoaded = true;
    s.allToolsData.clear();
    std::optional<eng::Json> j = PrefsReader::JsonObject(kToolsKey);
    if (!j) {
        // Every new player starts with two of each everyday power-up.
        for (const char* k : {"AddCoin", "AddXp", "Bingo", "Box", "AutoSelect1", "AutoSelect2", "AutoSelect3",
                              "ZhuanShi", "AddBall_1"})
            s.allToolsData[k] = 2;
        s.allToolsData[kNullKey] = -1;
        return;
    }
    for (auto it = j->begin(); it != j->end(); ++it) {
        int n = 0;
        if (!AsInt(it.value(), n)) {
            PrefsReader::Report(kToolsKey,
                                "has a count that is not a number for \"" + it.key() + "\"; counting 0");
            continue;
        }
        s.allToolsData[it.key()] = it.key() == kNullKey ? n : std::max(0, n);
    }
}

eng::Json& BigJiangTable() {
    auto& s = PlayerDataMannager::S();
    if (!s.bigJiangLoaded) {
        s.bigJiangLoaded = true;
        auto j = PrefsReader::JsonObject(kBigJiangKey);
        s.bigJiangData = j ? std::move(*j) : eng::Json::object();
        s.bigJiangRoom = nullptr;
    }
    return s.bigJiangData;
}
// Compact JSON of the jackpot table, the text dump() writes, by hand for the kinds the table holds (every
// accepted daub grows a pool and saves the table at once, thousands of times a second in the simulator).
void AppendJson(std::string& out, const eng::Json& j);
void AppendText(std::string& out, const std::string& text) {
    for (unsigned char ch : text)
        if (ch < 0x20 || ch == '"' || ch == '\\') {
            out += eng::Json(text).dump();  // the writer's own escapes
            return;
        }
    out += '"';
    out += text;
    out += '"';
}
void AppendJson(std::string& out, const eng::Json& j) {
    if (j.is_object()) {
        // The object's own map, walked directly (the JSON iterators cost more than the writing).
        out += '{';
        bool first = true;
        for (const auto& [key, value] : j.get_ref<const eng::Json::object_t&>()) {
            if (!first) out += ',';
            first = false;
            AppendText(out, key);
            out += ':';
            AppendJson(out, value);
        }
        out += '}';
    } else if (j.is_number_integer()) {
        char buf[24];
        auto r = j.is_number_unsigned() ? std::to_chars(buf, buf + sizeof buf, j.get<std::uint64_t>())
                                        : std::to_chars(buf, buf + sizeof buf, j.get<std::int64_t>());
        out.append(buf, r.ptr);
    } else if (j.is_string()) {
        AppendText(out, j.get_ref<const std::string&>());
    } else {
        out += j.dump();
    }
}
void SaveBigJiang() {
    std::string text;
    text.reserve(160);
    AppendJson(text, BigJiangTable());
    P().SetString(kBigJiangKey, text);
}

void LoadBags() {
    auto& s = PlayerDataMannager::S();
    if (s.bagLoaded) return;
    s.bagLoaded = true;
    s.bingoCountBags.clear();
    auto j = PrefsReader::JsonObject(kBagKey);
    if (!j) return;
    for (auto it = j->begin(); it != j->end(); ++it) {
        const std::string& k = it.key();
        int cards = 0;
        auto r = std::from_chars(k.data(), k.data() + k.size(), cards);
        if (r.ec != std::errc() || r.ptr != k.data() + k.size() || !it.value().is_array()) {
            PrefsReader::Report(kBagKey, "has an unreadable bag \"" + k + "\"; it is dealt afresh");
            continue;
        }
        std::vector<int>& bag = s.bingoCountBags[cards];
        for (const eng::Json& e : it.value()) {
            int n = 0;
            if (AsInt(e, n)) bag.push_back(n);
        }
    }
}

void SaveBags() {
    // Written by hand: this runs once per round, and the simulator plays many thousands a second.
    std::string text;
    text.reserve(256);
    text += '{';
    auto appendInt = [&text](int v) {
        char buf[12];
        text.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    };
    bool first = true;
    for (auto& [cards, bag] : PlayerDataMannager::S().bingoCountBags) {
        if (!first) text += ',';
        first = false;
        text += '"';
        appendInt(cards);
        text += "\":[";
        for (std::size_t i = 0; i < bag.size(); ++i) {
            if (i) text += ',';
            appendInt(bag[i]);
        }
        text += ']';
    }
    text += '}';
    P().SetString(kBagKey, text);
}
}  // namespace

PlayerDataMannager::Statics& PlayerDataMannager::S() {
    return eng::Runtime::Current().Statics<PlayerDataMannager::Statics>();
}

// ---------------------------------------------------------------- round state

GameState& PlayerDataMannager::gameState() { return S().gameState; }
int& PlayerDataMannager::CardCount() { return S().CardCount; }
int& PlayerDataMannager::TatalBetNumber() { return S().TatalBetNumber; }
int& PlayerDataMannager::PerBitCardCount() { return S().PerBitCardCount; }
bool& PlayerDataMannager::UserIsGetBigJiangDiao() { return S().UserIsGetBigJiangDiao; }
int& PlayerDataMannager::getAllBingoCount() { return S().getAllBingoCount; }
int& PlayerDataMannager::getBoxForNowBureau() { return S().getBoxForNowBureau; }
int& PlayerDataMannager::palyerNowBureauGetXiaochuMapCount() { return S().palyerNowBureauGetXiaochuMapCount; }
eng::Vec3& PlayerDataMannager::localToWroldRate() { return S().localToWroldRate; }
std::vector<int>& PlayerDataMannager::canUseNumbers() { return S().canUseNumbers; }

void PlayerDataMannager::ResetOnGameStart() {
    auto& s = S();
    s.CardCount = 2;
    s.TatalBetNumber = 0;
    s.gameState = GameState::Init;
    s.UserIsGetBigJiangDiao = false;
    s.getBoxForNowBureau = 0;
    s.palyerNowBureauGetXiaochuMapCount = 0;
}

// ---------------------------------------------------------------- inventory

const char* PlayerDataMannager::ToolsTypeToKey(ItemType type) {
    int t = static_cast<int>(type);
    return t >= 1 && t <= 14 ? kToolKeys[t] : kNullKey;
}

ItemType PlayerDataMannager::ToolsKeyToType(std::string_view key) {
    if (key.empty() || key == kNullKey) return ItemType::None;
    for (int t = 1; t <= 14; ++t)
        if (key == kToolKeys[t]) return static_cast<ItemType>(t);
    return ItemType::None;
}

int PlayerDataMannager::GetToolsCount(ItemType type) {
    const char* key = ToolsTypeToKey(type);
    if (std::string_view(key) == kNullKey) return -1;
    LoadTools();
    auto& table = S().allToolsData;
    auto it = table.find(std::string_view(key));
    return it == table.end() ? 0 : it->second;
}

void PlayerDataMannager::ChangeToolsCount(ItemType type, int delta, bool isSave) {
    int count = GetToolsCount(type);
    if (count == -1) return;
    long long next = static_cast<long long>(count) + delta;
    S().allToolsData[ToolsTypeToKey(type)] = static_cast<int>(std::clamp<long long>(next, 0, INT_MAX));
    if (isSave) SaveToolsData();
}

void PlayerDataMannager::SaveToolsData() {
    LoadTools();
    // Written by hand (every power-up use saves): plain keys go out as they are, others through the
    // JSON writer for their escapes.
    std::string text = "{";
    for (auto& [k, v] : S().allToolsData) {
        if (text.size() > 1) text += ',';
        bool plain =
            std::all_of(k.begin(), k.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
        text += plain ? '"' + k + '"' : eng::Json(k).dump();
        text += ':';
        text += std::to_string(v);
    }
    text += '}';
    P().SetString(kToolsKey, text);
}

int PlayerDataMannager::GetAllToolsCount() {
    int sum = 0;
    for (ItemType t : needCalulatToolsTypes) sum += GetToolsCount(t);
    return sum;
}

std::string PlayerDataMannager::PlayerGameToolsData() { return PrefsReader::Text(kToolsKey, ""); }
void PlayerDataMannager::SetPlayerGameToolsData(const std::string& v) {
    P().SetString(kToolsKey, v);
    S().toolsLoaded = false;  // read again from the new text
}
std::map<std::string, int, std::less<>>& PlayerDataMannager::allToolsData() {
    LoadTools();
    return S().allToolsData;
}

// ---------------------------------------------------------------- settings and counters

int PlayerDataMannager::systemyCallNumberSpeedLevel() { return PrefsReader::Int(kSpeedKey, 2); }
void PlayerDataMannager::SetsystemyCallNumberSpeedLevel(int v) { P().SetInt(kSpeedKey, v); }
int PlayerDataMannager::vdioBingoIsAutoSelectNumber() { return PrefsReader::Int(kAutoDaubKey, 0); }
void PlayerDataMannager::SetvdioBingoIsAutoSelectNumber(int v) { P().SetInt(kAutoDaubKey, v); }
int PlayerDataMannager::playerLastCardCount() { return PrefsReader::Int(kLastCardCountKey, 2); }
void PlayerDataMannager::SetplayerLastCardCount(int v) { P().SetInt(kLastCardCountKey, v); }
int PlayerDataMannager::playerEarnZhuanshiCountForGame() { return PrefsReader::Int(kEarnKey, 0); }
void PlayerDataMannager::SetplayerEarnZhuanshiCountForGame(int v) { P().SetInt(kEarnKey, v); }
int PlayerDataMannager::playerLostZhuanshiCountForGame() { return PrefsReader::Int(kLostKey, 0); }
void PlayerDataMannager::SetplayerLostZhuanshiCountForGame(int v) { P().SetInt(kLostKey, v); }
int PlayerDataMannager::playerEarnZhuanshiLastSpin() { return PrefsReader::Int(kLastSpinKey, 0); }
void PlayerDataMannager::SetplayerEarnZhuanshiLastSpin(int v) { P().SetInt(kLastSpinKey, v); }

float PlayerDataMannager::callNumberSpeedToTime() {
    switch (systemyCallNumberSpeedLevel()) {
        case 1:
            return 5;
        case 2:
            return 4;
        case 3:
            return 3;
        case 4:
            return 2;
        default:
            return 1;
    }
}

// ---------------------------------------------------------------- room data

const eng::Json* PlayerDataMannager::GetGameDataByGameLevel(int level) {
    // The profile holds the one parsed level table; this store reads its rooms from there.
    return PlayerGlobalData::GetLevelDataBylevel(level);
}

const PlayerDataMannager::RoomData* PlayerDataMannager::GetRoomData(int level) {
    auto& s = S();
    // Rooms read from another table (one handed in since) are read again.
    const eng::Json* table = &PlayerGlobalData::gameLevelData();
    if (s.roomsFrom != table) {
        s.rooms.clear();
        s.roomsFrom = table;
    }
    auto& rooms = s.rooms;
    auto it = rooms.find(level);
    if (it != rooms.end()) return it->second.get();
    std::shared_ptr<RoomData> room;
    if (const eng::Json* row = GetGameDataByGameLevel(level)) {
        room = std::make_shared<RoomData>();
        room->title = eng::JsonString(*row, "title");
        if (auto b = row->find("yazhulevel"); b != row->end() && b->is_array())
            for (const eng::Json& e : *b) {
                int n = 0;
                if (AsInt(e, n)) room->yazhulevel.push_back(n);
            }
        room->spritetype = eng::JsonInt(*row, "spritetype");
        room->spritecomplishreward = eng::JsonInt(*row, "spritecomplishreward");
        room->jackpot = eng::JsonInt(*row, "jackpot");
        room->boundspool = eng::JsonInt(*row, "boundspool");
    }
    rooms.emplace(level, room);
    return room.get();
}

std::string PlayerDataMannager::titlePath() {
    const RoomData* r = GetRoomData(Room());
    return r ? r->title : std::string();
}

const std::vector<int>& PlayerDataMannager::yaZhuLevel() {
    const RoomData* r = GetRoomData(Room());
    return r ? r->yazhulevel : S().noBets;
}

int PlayerDataMannager::GetYaZhulevelIndex(int count) {
    const std::vector<int>& bets = yaZhuLevel();
    int best = 0;
    long long bestDiff = LLONG_MAX;
    for (std::size_t i = 0; i < bets.size(); ++i) {
        long long d = std::llabs(static_cast<long long>(bets[i]) - count);
        if (d < bestDiff) {
            bestDiff = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

int PlayerDataMannager::xiaochuBingoMapNowLevel() {
    const RoomData* r = GetRoomData(Room());
    return r ? r->spritetype : 0;
}
int PlayerDataMannager::xiaochuComplishSpriteReward() {
    const RoomData* r = GetRoomData(Room());
    return r ? r->spritecomplishreward : 0;
}

eng::Json PlayerDataMannager::GetBigJiangDefleudData(int level) {
    const RoomData* r = GetRoomData(level);
    eng::Json j = eng::Json::object();
    j["jackpot"] = r ? r->jackpot : 0;
    j["boundspool"] = r ? r->boundspool : 0;
    j["diamoncount"] = 0;
    j["firstgetdiamontime"] = "";
    return j;
}

eng::Json& PlayerDataMannager::GetBigJingData(int level) {
    eng::Json& table = BigJiangTable();
    // The room asked for last, without a text key and a search: every daub reads it.
    auto& s = S();
    if (s.bigJiangRoom && s.bigJiangRoomId == level) return *s.bigJiangRoom;
    std::string id = std::to_string(level);
    auto it = table.find(id);
    eng::Json* room = nullptr;
    if (it != table.end() && it->is_object()) {
        room = &*it;
    } else {
        if (it != table.end())
            PrefsReader::Report(kBigJiangKey, "has an unreadable room \"" + id + "\"; it starts afresh");
        room = &(table[id] = GetBigJiangDefleudData(level));
        SaveBigJiang();
    }
    // Rooms live in the table's map, whose entries stay where they are as others are added.
    s.bigJiangRoom = room;
    s.bigJiangRoomId = level;
    return *room;
}

namespace {
// A member of the room's jackpot object; a damaged member reads as the room's starting value.
int BigJiangInt(const char* member, int def) {
    const eng::Json& room = PlayerDataMannager::GetBigJingData(Room());
    auto it = room.find(member);
    int v = 0;
    return it != room.end() && AsInt(*it, v) ? v : def;
}
void SetBigJiang(const char* member, eng::Json value) {
    eng::Json& room = PlayerDataMannager::GetBigJingData(Room());
    auto it = room.find(member);
    if (it != room.end() && *it == value) return;
    room[member] = std::move(value);
    SaveBigJiang();
}
}  // namespace

int PlayerDataMannager::DaJiangNumber() {
    const RoomData* r = GetRoomData(Room());
    return BigJiangInt("jackpot", r ? r->jackpot : 0);
}
void PlayerDataMannager::SetDaJiangNumber(int v) { SetBigJiang("jackpot", v); }
int PlayerDataMannager::bigJiangAddPerSecode() { return eng::Runtime::Current().random.Range(10, 200); }
int PlayerDataMannager::playerGameDiamonCount() { return BigJiangInt("diamoncount", 0); }
void PlayerDataMannager::SetplayerGameDiamonCount(int v) { SetBigJiang("diamoncount", v); }
int PlayerDataMannager::PlayerGameCoinForDiamon() {
    const RoomData* r = GetRoomData(Room());
    return BigJiangInt("boundspool", r ? r->boundspool : 0);
}
void PlayerDataMannager::SetPlayerGameCoinForDiamon(int v) { SetBigJiang("boundspool", v); }
int PlayerDataMannager::PlayerStartGameCoinForDiamon() {
    const RoomData* r = GetRoomData(Room());
    return r ? r->boundspool : 0;
}
std::string PlayerDataMannager::PlayerGetFirstGetGameDiamonTime() {
    return eng::JsonString(GetBigJingData(Room()), "firstgetdiamontime", "");
}
void PlayerDataMannager::SetPlayerGetFirstGetGameDiamonTime(const std::string& v) {
    SetBigJiang("firstgetdiamontime", v);
}

int PlayerDataMannager::playerNowGetMapAllCount() { return GetPlayerSaveData(kMapCountKey); }
void PlayerDataMannager::SetplayerNowGetMapAllCount(int v) { SavePlayerData(kMapCountKey, v); }
bool PlayerDataMannager::playerCollectFinishSpriteByRoomID() {
    return GetPlayerSaveData(kMapFinishedKey) == 1;
}
void PlayerDataMannager::SetplayerCollectFinishSpriteByRoomID(bool v) {
    SavePlayerData(kMapFinishedKey, v ? 1 : 0);
}

int PlayerDataMannager::GetPlayerSaveData(const std::string& key, int level) {
    return RoomMaps::GetInt(key, level == -1 ? Room() : level);
}

void PlayerDataMannager::SavePlayerData(const std::string& key, int value, int level) {
    // Written for the room asked for, not the room being played.
    RoomMaps::Set(key, level == -1 ? Room() : level, value);
}

// ---------------------------------------------------------------- target-count bag

void PlayerDataMannager::CreateBingoCountList(std::vector<int>& list, int cardCount) {
    if (cardCount < 1 || cardCount > 4) return;
    const auto& weights = bingoCountProblliatyCountList[cardCount - 1];
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < weights[i]; ++k) list.push_back(i + 1);
}

int PlayerDataMannager::NowPlayerNeedGetBingoCount(int cardCount) {
    if (cardCount < 1 || cardCount > 4) {
        eng::Log("bingo data: no target bag for " + std::to_string(cardCount) +
                 " cards; aiming for 0 bingos");
        return 0;
    }
    LoadBags();
    std::vector<int>& bag = S().bingoCountBags[cardCount];
    if (bag.empty()) {
        CreateBingoCountList(bag, cardCount);
        CommonTools::RandomConfuseList(bag, 0);
        CommonTools::RandomConfuseList(bag, 0);
    }
    int v = bag.front();
    bag.erase(bag.begin());
    SaveBags();
    return v;
}

// ---------------------------------------------------------------- number source

std::vector<int> PlayerDataMannager::CreateNumbersForRange(int min, int max, int count,
                                                           bool isfrehCanuseNuber) {
    std::vector<int> out;
    CreateNumbersForRange(min, max, count, isfrehCanuseNuber, out);
    return out;
}

void PlayerDataMannager::CreateNumbersForRange(int min, int max, int count, bool isfrehCanuseNuber,
                                               std::vector<int>& out) {
    out.clear();
    Statics& s = S();
    std::vector<int>& pool = s.canUseNumbers;
    if (isfrehCanuseNuber) pool.clear();
    auto inRange = [min, max](int v) { return v >= min && v < max; };

    std::vector<int>& candidates = s.rangeScratch;
    candidates.clear();
    for (int v : pool)
        if (inRange(v)) candidates.push_back(v);

    if (static_cast<int>(candidates.size()) < count) {
        // Too few left: hand out what is left, then refill the pool with the whole range.
        out = candidates;
        pool.erase(std::remove_if(pool.begin(), pool.end(), inRange), pool.end());
        for (int v = min; v < max; ++v) pool.push_back(v);
        std::sort(pool.begin(), pool.end());
        candidates.clear();
        for (int v : pool)
            if (inRange(v)) candidates.push_back(v);
    }

    CommonTools::RandomConfuseList(candidates, 0);

    const std::size_t handedBefore = out.size();
    for (int v : candidates) {
        if (static_cast<int>(out.size()) >= count) break;
        if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
    }
    // The numbers picked in this walk leave the pool (those handed out before a refill stay in it).
    if (out.size() > handedBefore) {
        auto picked = [&](int v) { return std::find(out.begin() + handedBefore, out.end(), v) != out.end(); };
        pool.erase(std::remove_if(pool.begin(), pool.end(), picked), pool.end());
    }
}
