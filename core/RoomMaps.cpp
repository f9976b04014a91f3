/*
 * Keeps per-room values in memory as one JSON object per preference key and writes the whole
 * object back when a value changes. The typed readers and Set all go through Get, which puts 0 in
 * for a missing room; Get in turn reaches the object through Map, which loads it on first use. The
 * objects sit in the current runtime's statics.
 */
#include "core/RoomMaps.h"

#include "core/PrefsReader.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"

namespace {
eng::Json& Map(const std::string& key) {
    auto& maps = RoomMaps::All();
    auto it = maps.find(key);
    if (it != maps.end()) return it->second;
    auto j = PrefsReader::JsonObject(key);
    // When no object can be read, an empty one is cached, so the stored text is not parsed again
    // on the next call.
    return maps.emplace(key, j ? std::move(*j) : eng::Json::object()).first->second;
}

void ReportBad(const std::string& key, int room) {
    PrefsReader::Report(key, "has a value that is not a whole number in range for room " + std::to_string(room) +
                                 "; using 0");
}
}  // namespace

std::unordered_map<std::string, eng::Json>& RoomMaps::All() { return eng::Runtime::Current().Statics<Statics>().maps; }

const eng::Json& RoomMaps::Get(const std::string& key, int room) {
    eng::Json& map = Map(key);
    const std::string id = std::to_string(room);
    auto it = map.find(id);
    if (it != map.end()) return *it;
    return map[id] = 0;
}

int RoomMaps::GetInt(const std::string& key, int room) {
    const eng::Json& v = Get(key, room);
    if (auto n = eng::JsonToInt(v)) return *n;
    ReportBad(key, room);
    return 0;
}

std::int64_t RoomMaps::GetInt64(const std::string& key, int room) {
    const eng::Json& v = Get(key, room);
    if (auto n = eng::JsonToInt64(v)) return *n;
    ReportBad(key, room);
    return 0;
}

std::string RoomMaps::GetText(const std::string& key, int room) {
    const eng::Json& v = Get(key, room);
    return v.is_string() ? v.get<std::string>() : std::string();
}

void RoomMaps::Set(const std::string& key, int room, const eng::Json& value) {
    // A room with no value reads as 0 here, so setting 0 on it writes nothing.
    if (Get(key, room) == value) return;
    eng::Json& map = Map(key);
    map[std::to_string(room)] = value;
    eng::Runtime::Current().prefs().SetString(key, map.dump());
}
