#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/JsonFwd.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"

// Reads of the preference store that survive a damaged save: a value of the wrong kind or a text that
// does not parse gives the caller's default and one log line per key and run (getters run every frame,
// the log must not). The next write of the property replaces the bad value.
struct PrefsReader {
    struct Statics {
        std::unordered_set<std::string> reported;
    };
    // A whole number; a text stored under the key counts as damaged. Inline: the stores read their
    // counters many times a round, and a stored number in range needs nothing more.
    static int Int(const std::string& key, int def) {
        const std::int64_t* v = eng::Runtime::Current().prefs().FindInt(key);
        if (v && *v >= INT32_MIN && *v <= INT32_MAX) [[likely]]
            return static_cast<int>(*v);
        return IntOtherwise(key, def);
    }
    static std::int64_t Int64(const std::string& key, std::int64_t def) {
        if (const std::int64_t* v = eng::Runtime::Current().prefs().FindInt(key)) [[likely]]
            return *v;
        return Int64Otherwise(key, def);
    }
    // A text; a number stored under the key counts as damaged.
    static std::string Text(const std::string& key, const std::string& def);
    // The JSON object stored as text under key. Nothing (silently) when absent or empty; nothing with a
    // log line when it is not a readable JSON object.
    static std::optional<eng::Json> JsonObject(const std::string& key);
    // Logs "prefs: <key> <what>" once per key and run.
    static void Report(const std::string& key, std::string_view what);

private:
    // Int and Int64 for a key that holds no number in range: absent, a text, or too large.
    static int IntOtherwise(const std::string& key, int def);
    static std::int64_t Int64Otherwise(const std::string& key, std::int64_t def);
};
