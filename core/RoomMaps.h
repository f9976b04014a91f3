#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/Json.h"

// Values kept per room under one preference key, as the JSON object {room id: value}: each key's object is
// parsed once per run and then held in memory; a change writes the whole object back at once, and only
// when the value changed. Both bingo stores keep their per-room values here.
class RoomMaps {
public:
    struct Statics {
        std::unordered_map<std::string, eng::Json> maps;  // key -> {room id: value}
    };
    static std::unordered_map<std::string, eng::Json>& All();

    // The room's value under key; a room with none yet holds 0 (in memory only; the next change saves it).
    static const eng::Json& Get(const std::string& key, int room);
    // The room's whole number under key by the stores' one conversion rule (eng::JsonToInt); a value that
    // is not a whole number in range logs once and reads 0.
    static int GetInt(const std::string& key, int room);
    static std::int64_t GetInt64(const std::string& key, int room);
    // The room's text; empty while the room holds no text.
    static std::string GetText(const std::string& key, int room);
    static void Set(const std::string& key, int room, const eng::Json& value);
};
