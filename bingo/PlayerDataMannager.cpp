/*
 * Holds the player's saved data and the state of the running round. Each stored table is parsed
 * from the prefs on first use and then kept in the shared state behind S(), so later reads cost no
 * parsing, and changes are made in memory and written back as whole texts. The jackpot data goes
 * one step further: the room asked for last stays open, with its numbers already read and pointers
 * to its JSON members. Room settings come from the level table of the profile and are cached by
 * level. The bag of bingo targets and the number source both draw without putting back, and refill
 * when they run short.
 */
#include "bingo/PlayerDataMannager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstring>

#include "core/CommonTools.h"
#include "core/CurrentRoom.h"
#include "core/PrefsReader.h"
#include "core/RoomMaps.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"
#include "profile/PlayerGlobalData.h"

namespace {
// These texts are the names under which existing saves lie, odd spellings included. A changed key
// makes the old data unreachable, and the player starts again from the defaults.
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

// Marks an item type that has no inventory. It can also be a real entry of the table: a fresh
// inventory holds it with -1.
constexpr const char* kNullKey = "NULL";
// Keys by item type 0..14; types 0, 4, 5 and 13 carry no inventory.
constexpr const char* kToolKeys[15] = {kNullKey,      "AddCoin",     "AddXp",       "Box",      kNullKey,
                                       kNullKey,      "Bingo",       "AddTime",     "ZhuanShi", "AutoSelect1",
                                       "AutoSelect2", "AutoSelect3", "AutoSelect4", kNullKey,   "AddBall_1"};

// Looked up again on each call, so the prefs are those of the runtime that is current at that
// moment.
eng::Prefs& P() { return eng::Runtime::Current().prefs(); }
int Room() { return CurrentRoom::Id(); }  // PlayerGlobalData::gameNowrRoomId(), without a call

// Stored numbers by the one rule of eng::JsonToInt: out of range or not a number is bad input.
bool AsInt(const eng::Json& v, int& out) {
    // On bad input out keeps its value, so callers set it beforehand and decide for themselves
    // whether to skip or report.
    const auto n = eng::JsonToInt(v);
    if (n) out = *n;
    return n.has_value();
}

// Fills the inventory from the store once; later calls return at the flag until
// SetPlayerGameToolsData clears it.
void LoadTools() {
    auto& s = PlayerDataMannager::S();
    if (s.toolsLoaded) return;
    s.toolsLoaded = true;
    s.allToolsData.clear();
    std::optional<eng::Json> j = PrefsReader::JsonObject(kToolsKey);
    // The starting counts live in memory alone until something calls SaveToolsData, so merely
    // looking at the inventory writes nothing.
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
            // The entry is left out, not stored as 0. GetToolsCount answers 0 for a missing key,
            // so the result is the same, and the next save drops the damaged entry.
            continue;
        }
        // A negative count must not get in, because GetToolsCount uses -1 for "no inventory" and
        // ChangeToolsCount would then refuse the item. A stored -3 becomes 0, while the marker
        // entry keeps its -1.
        s.allToolsData[it.key()] = it.key() == kNullKey ? n : std::max(0, n);
    }
}

}  // namespace

// The jackpot table's text is the compact JSON that dump() writes (see JsonWriter).
struct PlayerDataMannager::JackpotTable final : eng::Prefs::TextSource {
    // The open jackpot room and its member pointers point into this object, so whoever replaces it
    // must also reset bigJiangRoom.
    eng::Json data = eng::Json::object();
    void WriteText(std::string& out) const override;
};
// The target bags' text: {"cards":[entry,...],...}.
struct PlayerDataMannager::TargetBags final : eng::Prefs::TextSource {
    // By card count, the targets still to be handed out; the front one is next.
    std::map<int, std::vector<int>> bags;
    void WriteText(std::string& out) const override;
};

namespace {
// The jackpot table, read on first use. Without a stored object it starts empty, and
// OpenJackpotRoom adds rooms as they are asked for.
eng::Json& BigJiangTable() {
    auto& s = PlayerDataMannager::S();
    if (!s.bigJiangLoaded) {
        s.bigJiangLoaded = true;
        auto j = PrefsReader::JsonObject(kBigJiangKey);
        s.bigJiang = std::make_shared<PlayerDataMannager::JackpotTable>();
        if (j) s.bigJiang->data = std::move(*j);
        // A room pointer kept from before would point into the table just replaced.
        s.bigJiangRoom = nullptr;
    }
    return s.bigJiang->data;
}
// Compact JSON of the jackpot table, the text dump() writes, by hand for the kinds the table holds (every
// round grows a pool and saves the table at once, hundreds of thousands of times a second in the
// simulator). Pieces are copied into a buffer grown ahead of them.
class JsonWriter {
public:
    // Writing starts at position 0 over whatever the string held, so its old length serves as a
    // buffer that is already grown.
    explicit JsonWriter(std::string& out) : out_(out) {}
    // While writing, the string is longer than the text. This cuts it to the bytes written, so the
    // result is complete only once the writer is gone.
    ~JsonWriter() { out_.resize(size_); }
    void Put(char c) {
        Room(1);
        out_[size_++] = c;
    }
    void Put(const char* text, std::size_t n) {
        Room(n);
        std::memcpy(out_.data() + size_, text, n);
        size_ += n;
    }
    void Text(const std::string& text) {
        bool plain = true;
        for (unsigned char ch : text) plain &= !kEscaped[ch];
        if (!plain) {
            const std::string escaped = eng::Json(text).dump();  // the writer's own escapes
            Put(escaped.data(), escaped.size());
            return;
        }
        // One check covers the text and both quotes, so the writes below need none of their own.
        Room(text.size() + 2);
        out_[size_++] = '"';
        std::memcpy(out_.data() + size_, text.data(), text.size());
        size_ += text.size();
        out_[size_++] = '"';
    }
    void Value(const eng::Json& j) {
        if (j.is_object()) {
            // The object's own map, walked directly (the JSON iterators cost more than the writing).
            Put('{');
            bool first = true;
            for (const auto& [key, value] : j.get_ref<const eng::Json::object_t&>()) {
                if (!first) Put(',');
                first = false;
                Text(key);
                Put(':');
                Value(value);
            }
            Put('}');
        } else if (j.is_number_unsigned()) {
            // This branch has to come before the signed one, because is_number_integer() is true
            // for unsigned numbers too, and values above the signed range would be misread there.
            Number(*j.get_ptr<const eng::Json::number_unsigned_t*>());
        } else if (j.is_number_integer()) {
            Number(*j.get_ptr<const eng::Json::number_integer_t*>());
        } else if (j.is_string()) {
            Text(*j.get_ptr<const std::string*>());
        } else {
            // Floats, booleans, null and arrays are rare enough here to go through the library.
            const std::string text = j.dump();
            Put(text.data(), text.size());
        }
    }

private:
    template <class N>
    void Number(N v) {
        // The longest 64-bit number takes 20 characters, sign included, so to_chars cannot run out
        // of space and its error code needs no look.
        Room(24);
        size_ = static_cast<std::size_t>(std::to_chars(out_.data() + size_, out_.data() + size_ + 24, v).ptr - out_.data());
    }
    void Room(std::size_t n) {
        if (size_ + n > out_.size()) [[unlikely]]
            Grow(n);
    }
    // At least doubles the buffer, so many small pieces cause few reallocations. From empty, a
    // request for 1 byte gives max(0, 0 + 1 + 128) = 129 bytes; when those are full, one more byte
    // gives max(258, 129 + 1 + 128) = 258.
    [[gnu::noinline]] void Grow(std::size_t n) { out_.resize(std::max<std::size_t>(2 * out_.size(), size_ + n + 128)); }
    // The characters a JSON text escapes: controls, the quote and the backslash.
    static constexpr std::array<bool, 256> kEscaped = [] {
        std::array<bool, 256> escaped{};
        for (int c = 0; c < 0x20; ++c) escaped[static_cast<std::size_t>(c)] = true;
        escaped['"'] = escaped['\\'] = true;
        return escaped;
    }();
    std::string& out_;
    std::size_t size_ = 0;
};
// The table must have been loaded, since the pointer is followed unchecked. Callers get there
// through BigJiangTable or JackpotRoom first.
void SaveBigJiang() {
    P().SetStringFrom(kBigJiangKey, *PlayerDataMannager::S().bigJiang);
}

// Reads the bags once. A card count with no readable bag simply has none here, and
// NowPlayerNeedGetBingoCount fills it at its next draw.
void LoadBags() {
    auto& s = PlayerDataMannager::S();
    if (s.bagLoaded) return;
    s.bagLoaded = true;
    s.bingoCountBags = std::make_shared<PlayerDataMannager::TargetBags>();
    auto j = PrefsReader::JsonObject(kBagKey);
    if (!j) return;
    for (auto it = j->begin(); it != j->end(); ++it) {
        const std::string& k = it.key();
        int cards = 0;
        auto r = std::from_chars(k.data(), k.data() + k.size(), cards);
        // The whole key has to be a number: "2" passes, while "2x" stops before the end and an
        // empty key gives an error.
        if (r.ec != std::errc() || r.ptr != k.data() + k.size() || !it.value().is_array()) {
            PrefsReader::Report(kBagKey, "has an unreadable bag \"" + k + "\"; it is dealt afresh");
            continue;
        }
        std::vector<int>& bag = s.bingoCountBags->bags[cards];
        for (const eng::Json& e : it.value()) {
            int n = 0;
            // Entries that are not numbers are dropped, which only shortens the bag until its next
            // refill.
            if (AsInt(e, n)) bag.push_back(n);
        }
    }
}

// As with the jackpot table, LoadBags must have run before this.
void SaveBags() { P().SetStringFrom(kBagKey, *PlayerDataMannager::S().bingoCountBags); }
}  // namespace

void PlayerDataMannager::JackpotTable::WriteText(std::string& out) const { JsonWriter(out).Value(data); }

// Bags of {1, 3} for 2 cards and none for 4 cards give {"2":[1,3],"4":[]}. The map keeps the card
// counts in ascending order, so equal bags give equal text.
void PlayerDataMannager::TargetBags::WriteText(std::string& text) const {
    text.clear();
    text += '{';
    auto appendInt = [&text](int v) {
        // A 32-bit int needs at most 11 characters, as in -2147483648.
        char buf[12];
        text.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    };
    bool first = true;
    for (auto& [cards, bag] : bags) {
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
}

// ---------------------------------------------------------------- round state

void PlayerDataMannager::ResetOnGameStart() {
    // Resets the fields of one round only; the loaded tables and everything saved stay as they
    // are.
    auto& s = S();
    s.CardCount = 2;
    s.TatalBetNumber = 0;
    s.gameState = GameState::Init;
    s.UserIsGetBigJiangDiao = false;
    s.getBoxForNowBureau = 0;
    s.palyerNowBureauGetXiaochuMapCount = 0;
    s.bonusPoolPaidForNowBureau.reset();
}

// ---------------------------------------------------------------- inventory

const char* PlayerDataMannager::ToolsTypeToKey(ItemType type) {
    // The range check keeps an odd enum value from indexing past the table. Types inside the range
    // but without inventory get the same marker from the table, so callers need a single test.
    int t = static_cast<int>(type);
    return t >= 1 && t <= 14 ? kToolKeys[t] : kNullKey;
}

ItemType PlayerDataMannager::ToolsKeyToType(std::string_view key) {
    // The marker has to be caught before the search: it also fills the slots of types 4, 5 and 13,
    // and the loop would return type 4 for it.
    if (key.empty() || key == kNullKey) return ItemType::None;
    for (int t = 1; t <= 14; ++t)
        if (key == kToolKeys[t]) return static_cast<ItemType>(t);
    return ItemType::None;
}

// Returns -1 for a type without inventory and 0 for one that has an inventory but no entry yet, so
// callers can tell the two apart.
int PlayerDataMannager::GetToolsCount(ItemType type) {
    const char* key = ToolsTypeToKey(type);
    if (std::string_view(key) == kNullKey) return -1;
    LoadTools();
    auto& table = S().allToolsData;
    // The map compares transparently, so the search needs no temporary std::string.
    auto it = table.find(std::string_view(key));
    return it == table.end() ? 0 : it->second;
}

void PlayerDataMannager::ChangeToolsCount(ItemType type, int delta, bool isSave) {
    int count = GetToolsCount(type);
    // Items without inventory are ignored, which also keeps the marker's own entry from being
    // changed.
    if (count == -1) return;
    // Added in 64 bits so the sum cannot overflow before it is clamped: 3 with -5 gives -2 and is
    // stored as 0, and INT_MAX with 1 stays INT_MAX.
    long long next = static_cast<long long>(count) + delta;
    S().allToolsData[ToolsTypeToKey(type)] = static_cast<int>(std::clamp<long long>(next, 0, INT_MAX));
    // Without isSave the change stays in memory until a later save, which lets a caller make
    // several changes and write once.
    if (isSave) SaveToolsData();
}

void PlayerDataMannager::SaveToolsData() {
    // Without this, a save made before anything was read would write an empty inventory over the
    // stored one.
    LoadTools();
    // Written by hand (every power-up use saves): plain keys go out as they are, others through the
    // JSON writer for their escapes.
    std::string text = "{";
    for (auto& [k, v] : S().allToolsData) {
        // More than the opening brace means an entry is already there.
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
    // A type without inventory would take 1 off the sum with its -1, so the list must hold only
    // types that have a key.
    for (ItemType t : needCalulatToolsTypes) sum += GetToolsCount(t);
    return sum;
}

// The text as stored; changes made in memory without a save are not in it.
std::string PlayerDataMannager::PlayerGameToolsData() { return PrefsReader::Text(kToolsKey, ""); }
// Replaces the whole inventory. Unsaved changes are lost, because LoadTools clears the map before
// it reads the new text.
void PlayerDataMannager::SetPlayerGameToolsData(const std::string& v) {
    P().SetString(kToolsKey, v);
    S().toolsLoaded = false;  // read again from the new text
}
// This is the live map: what a caller writes into it counts at once, but is neither clamped nor
// saved here.
std::map<std::string, int, std::less<>>& PlayerDataMannager::allToolsData() {
    LoadTools();
    return S().allToolsData;
}

// ---------------------------------------------------------------- settings and counters

int PlayerDataMannager::systemyCallNumberSpeedLevel() { return PrefsReader::Int(kSpeedKey, 2); }
// The setters of this group store the value as given, with no range check, and keep no copy in
// S().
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

// A higher level gives a shorter time: 1 gives 5, 4 gives 2. Every level outside 1 to 4 gives 1,
// including 0 and negative ones. A player who never chose has level 2 and so gets 4.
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

// Returns null for a level without a row. The pointer belongs to the cache and holds until the
// rooms are cleared for another table, so it should not be kept across rounds.
const PlayerDataMannager::RoomData* PlayerDataMannager::GetRoomData(int level) {
    auto& s = S();
    // Rooms read from another table (one handed in since) are read again.
    const eng::Json* table = &PlayerGlobalData::gameLevelData();
    // The table is told apart by its address, so the cached rooms stand as long as it is the same
    // object.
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
                // Entries that are not numbers are skipped and the rest close up, so 10, "x", 50
                // becomes {10, 50}, and a bet's index here can differ from its index in the row.
                if (AsInt(e, n)) room->yazhulevel.push_back(n);
            }
        room->spritetype = eng::JsonInt(*row, "spritetype");
        room->spritecomplishreward = eng::JsonInt(*row, "spritecomplishreward");
        room->jackpot = eng::JsonInt(*row, "jackpot");
        room->boundspool = eng::JsonInt(*row, "boundspool");
    }
    // A null room is stored as well, so an unknown level is searched for only once.
    rooms.emplace(level, room);
    return room.get();
}

std::string PlayerDataMannager::titlePath() {
    const RoomData* r = GetRoomData(Room());
    return r ? r->title : std::string();
}

// The reference points into the cached room, or to a shared fallback list when the room has no
// data, so it is never a reference to a temporary.
const std::vector<int>& PlayerDataMannager::yaZhuLevel() {
    const RoomData* r = GetRoomData(Room());
    return r ? r->yazhulevel : S().noBets;
}

// Index of the bet nearest to count. With bets 10, 20, 50, a count of 40 is 30, 20 and 10 away and
// gives index 2. With no bets the result is still 0, so callers must check the list before using
// it as an index.
int PlayerDataMannager::GetYaZhulevelIndex(int count) {
    const std::vector<int>& bets = yaZhuLevel();
    int best = 0;
    long long bestDiff = LLONG_MAX;
    for (std::size_t i = 0; i < bets.size(); ++i) {
        long long d = std::llabs(static_cast<long long>(bets[i]) - count);
        // The strict comparison lets the earlier bet win a tie: 15 lies 5 from both 10 and 20 and
        // gives index 0.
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

// What a room's jackpot object holds before anyone has played there: the pools start at the room's
// own amounts, or at 0 when the level has no data.
eng::Json PlayerDataMannager::GetBigJiangDefleudData(int level) {
    const RoomData* r = GetRoomData(level);
    eng::Json j = eng::Json::object();
    j["jackpot"] = r ? r->jackpot : 0;
    j["boundspool"] = r ? r->boundspool : 0;
    j["diamoncount"] = 0;
    j["firstgetdiamontime"] = "";
    return j;
}

namespace {
using JackpotFields = PlayerDataMannager::Statics::JackpotFields;

// A member of a room's jackpot object, or null.
eng::Json* Member(eng::Json& room, const char* member) {
    auto it = room.find(member);
    return it == room.end() ? nullptr : &*it;
}

// Keeps the parsed ticks next to their text, so reading them needs no parsing. It must run after
// each change of the text; a text that does not parse leaves the ticks unset.
void ReadTicks(JackpotFields& f) {
    std::int64_t ticks = 0;
    if (!f.firstgetdiamontime.empty() && PlayerGlobalData::TryParseTicks(f.firstgetdiamontime, ticks))
        f.firstgetdiamonticks = ticks;
    else
        f.firstgetdiamonticks.reset();
}

void ReadJackpotFields(eng::Json& room, JackpotFields& f) {
    // These pointers let the setters write a member without searching for it. They point into this
    // one room's object and are all replaced when another room is opened.
    f.jackpotAt = Member(room, "jackpot");
    f.boundspoolAt = Member(room, "boundspool");
    f.diamoncountAt = Member(room, "diamoncount");
    f.firstgetdiamontimeAt = Member(room, "firstgetdiamontime");
    // Absent or damaged: nothing.
    auto number = [](const eng::Json* m) { return m ? eng::JsonToInt(*m) : std::nullopt; };
    // An empty value is kept apart from a stored 0, so DaJiangNumber and PlayerGameCoinForDiamon
    // fall back to the room's starting amount only when nothing usable is stored.
    f.jackpot = number(f.jackpotAt);
    f.boundspool = number(f.boundspoolAt);
    f.diamoncount = number(f.diamoncountAt);
    const std::string* text = f.firstgetdiamontimeAt ? f.firstgetdiamontimeAt->get_ptr<const std::string*>() : nullptr;
    f.firstgetdiamontime = text ? *text : std::string();
    ReadTicks(f);
}

// The room's object in the table, made with its defaults (and saved) the first time the room is asked for.
[[gnu::noinline]] eng::Json& OpenJackpotRoom(int level) {
    auto& s = PlayerDataMannager::S();
    eng::Json& table = BigJiangTable();
    std::string id = std::to_string(level);
    auto it = table.find(id);
    eng::Json* room = nullptr;
    if (it != table.end() && it->is_object()) {
        room = &*it;
    } else {
        if (it != table.end())
            PrefsReader::Report(kBigJiangKey, "has an unreadable room \"" + id + "\"; it starts afresh");
        room = &(table[id] = PlayerDataMannager::GetBigJiangDefleudData(level));
        SaveBigJiang();
    }
    // Rooms live in the table's map, whose entries stay where they are as others are added.
    s.bigJiangRoom = room;
    // Pointer, id and fields describe the same room and must change together, or a read would mix
    // the values of two rooms.
    s.bigJiangRoomId = level;
    ReadJackpotFields(*room, s.bigJiangFields);
    return *room;
}

// The room asked for last, without a text key and a search: every daub reads it.
eng::Json& JackpotRoom(int level) {
    auto& s = PlayerDataMannager::S();
    if (s.bigJiangRoom && s.bigJiangRoomId == level) [[likely]]
        return *s.bigJiangRoom;
    return OpenJackpotRoom(level);
}

const JackpotFields& Fields() {
    // Opening the room first brings the shared fields up to date with it. They are overwritten
    // when another room is opened, so references taken from them are for immediate use.
    JackpotRoom(Room());
    return PlayerDataMannager::S().bigJiangFields;
}

// Whether a member already holds value (as the JSON comparison has it: 5 and 5.0 are the same number).
bool Holds(const eng::Json& member, int value) { return member == value; }
bool Holds(const eng::Json& member, const std::string& value) {
    const std::string* text = member.get_ptr<const std::string*>();
    return text && *text == value;
}

// Writes a member of the room being played into the table, its field and the store (nothing when the
// table already holds that very value). The member then holds the value itself, which is what its field
// reads.
template <class V, class Field>
void SetBigJiang(const char* member, Field JackpotFields::*field, eng::Json* JackpotFields::*at, const V& value) {
    // The room must be opened before its fields are used, since this may replace the member
    // pointers read below.
    eng::Json& room = JackpotRoom(Room());
    JackpotFields& f = PlayerDataMannager::S().bigJiangFields;
    // A reference to the cached pointer itself, so that adding a missing member below also records
    // where it lies.
    eng::Json*& place = f.*at;
    // An unchanged value skips the save too, which spares writing out the whole table.
    if (place && Holds(*place, value)) return;
    if (place)
        *place = value;
    else
        place = &(room[member] = value);  // the map's entries stay where they are as others are added
    f.*field = value;
    SaveBigJiang();
}
}  // namespace

// Makes and saves the room's defaults if it has none, and leaves it as the open room. The next
// access to the room being played then has to open that one again.
const eng::Json& PlayerDataMannager::GetBigJingData(int level) { return JackpotRoom(level); }

int PlayerDataMannager::DaJiangNumber() {
    if (const auto& v = Fields().jackpot) return *v;
    const RoomData* r = GetRoomData(Room());
    return r ? r->jackpot : 0;
}
void PlayerDataMannager::SetDaJiangNumber(int v) { SetBigJiang("jackpot", &JackpotFields::jackpot, &JackpotFields::jackpotAt, v); }
// Draws afresh at each call, so two reads in a row can differ and each one advances the runtime's
// random sequence.
int PlayerDataMannager::bigJiangAddPerSecode() { return eng::Runtime::Current().random.Range(10, 200); }
int PlayerDataMannager::playerGameDiamonCount() { return Fields().diamoncount.value_or(0); }
void PlayerDataMannager::SetplayerGameDiamonCount(int v) { SetBigJiang("diamoncount", &JackpotFields::diamoncount, &JackpotFields::diamoncountAt, v); }
int PlayerDataMannager::PlayerGameCoinForDiamon() {
    if (const auto& v = Fields().boundspool) return *v;
    return PlayerStartGameCoinForDiamon();
}
void PlayerDataMannager::SetPlayerGameCoinForDiamon(int v) { SetBigJiang("boundspool", &JackpotFields::boundspool, &JackpotFields::boundspoolAt, v); }
int PlayerDataMannager::PlayerStartGameCoinForDiamon() {
    const RoomData* r = GetRoomData(Room());
    return r ? r->boundspool : 0;
}
const std::string& PlayerDataMannager::PlayerGetFirstGetGameDiamonTime() { return Fields().firstgetdiamontime; }
void PlayerDataMannager::SetPlayerGetFirstGetGameDiamonTime(const std::string& v) {
    SetBigJiang("firstgetdiamontime", &JackpotFields::firstgetdiamontime, &JackpotFields::firstgetdiamontimeAt, v);
    // SetBigJiang replaces only the text, so without this the ticks would still be those of the
    // former time.
    ReadTicks(S().bigJiangFields);
}
std::optional<std::int64_t> PlayerDataMannager::PlayerFirstGetGameDiamonTicks() { return Fields().firstgetdiamonticks; }

int PlayerDataMannager::playerNowGetMapAllCount() { return GetPlayerSaveData(kMapCountKey); }
void PlayerDataMannager::SetplayerNowGetMapAllCount(int v) { SavePlayerData(kMapCountKey, v); }
bool PlayerDataMannager::playerCollectFinishSpriteByRoomID() {
    return GetPlayerSaveData(kMapFinishedKey) == 1;
}
void PlayerDataMannager::SetplayerCollectFinishSpriteByRoomID(bool v) {
    SavePlayerData(kMapFinishedKey, v ? 1 : 0);
}

int PlayerDataMannager::GetPlayerSaveData(const std::string& key, int level) {
    // A level of -1 stands for the room being played.
    return RoomMaps::GetInt(key, level == -1 ? Room() : level);
}

void PlayerDataMannager::SavePlayerData(const std::string& key, int value, int level) {
    // Written for the room asked for, not the room being played.
    RoomMaps::Set(key, level == -1 ? Room() : level, value);
}

// ---------------------------------------------------------------- target-count bag

void PlayerDataMannager::CreateBingoCountList(std::vector<int>& list, int cardCount) {
    // Appends each target from 1 to 4 as often as its weight says and leaves the list alone for
    // other card counts. Weights of 2, 1, 0 and 1, for example, append 1, 1, 2, 4.
    if (cardCount < 1 || cardCount > 4) return;
    const auto& weights = bingoCountProblliatyCountList[cardCount - 1];
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < weights[i]; ++k) list.push_back(i + 1);
}

// Hands out the next bingo target for this card count. Because targets are drawn from a bag
// without going back, each comes exactly as often as its weight over one full bag, and saving the
// rest carries that balance across restarts.
int PlayerDataMannager::NowPlayerNeedGetBingoCount(int cardCount) {
    if (cardCount < 1 || cardCount > 4) {
        eng::Log("bingo data: no target bag for " + std::to_string(cardCount) +
                 " cards; aiming for 0 bingos");
        return 0;
    }
    LoadBags();
    std::vector<int>& bag = S().bingoCountBags->bags[cardCount];
    if (bag.empty()) {
        CreateBingoCountList(bag, cardCount);
        // The list is built in ascending order, so the order of the targets comes from the
        // shuffling alone.
        CommonTools::RandomConfuseList(bag, 0);
        CommonTools::RandomConfuseList(bag, 0);
    }
    // Needs at least one weight above 0 for the card count, since front() on an empty bag is
    // undefined.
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

// Gives up to count different numbers from min up to but not including max. The pool is shared
// between calls, so numbers do not come again until their range runs short; isfrehCanuseNuber
// empties it for a fresh start. A range with fewer than count numbers gives just those it has.
void PlayerDataMannager::CreateNumbersForRange(int min, int max, int count, bool isfrehCanuseNuber,
                                               std::vector<int>& out) {
    out.clear();
    Statics& s = S();
    std::vector<int>& pool = s.canUseNumbers;
    if (isfrehCanuseNuber) pool.clear();
    auto inRange = [min, max](int v) { return v >= min && v < max; };

    // Reused between calls to save an allocation, so its contents mean nothing outside this call.
    std::vector<int>& candidates = s.rangeScratch;
    candidates.clear();
    for (int v : pool)
        if (inRange(v)) candidates.push_back(v);

    // With range 1 to 5, count 3 and 2 and 5 left, out starts as {2, 5} and the pool is refilled
    // with 1 to 5. If the shuffle puts 2 first and 4 next, 2 is skipped and 4 taken. Only 4 then
    // leaves the pool, which keeps 1, 2, 3 and 5.
    if (static_cast<int>(candidates.size()) < count) {
        // Too few left: hand out what is left, then refill the pool with the whole range.
        out = candidates;
        // The range's leftovers go first so that the refill does not put them in twice; numbers of
        // other ranges stay.
        pool.erase(std::remove_if(pool.begin(), pool.end(), inRange), pool.end());
        for (int v = min; v < max; ++v) pool.push_back(v);
        std::sort(pool.begin(), pool.end());
        candidates.clear();
        for (int v : pool)
            if (inRange(v)) candidates.push_back(v);
    }

    CommonTools::RandomConfuseList(candidates, 0);

    // Marks where this walk's picks begin, after leftovers handed out before a refill.
    const std::size_t handedBefore = out.size();
    for (int v : candidates) {
        if (static_cast<int>(out.size()) >= count) break;
        // After a refill the candidates again include the leftovers already in out, and this keeps
        // them from being given twice.
        if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
    }
    // The numbers picked in this walk leave the pool (those handed out before a refill stay in it).
    if (out.size() > handedBefore) {
        auto picked = [&](int v) { return std::find(out.begin() + handedBefore, out.end(), v) != out.end(); };
        pool.erase(std::remove_if(pool.begin(), pool.end(), picked), pool.end());
    }
}
