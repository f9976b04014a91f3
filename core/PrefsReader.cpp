/*
 * Takes over where the plain read of a stored number fails, and reads texts and JSON objects,
 * falling back when the stored value does not fit. An absent key falls back silently; a value of
 * the wrong kind or range also goes through Report, which limits the log to one line per key.
 */
#include "core/PrefsReader.h"

#include <climits>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Runtime.h"

namespace {
std::string Quote(const std::string& s) {
    // Enough of the bad value to recognise it, never a whole blob.
    constexpr std::size_t kMax = 40;
    // A text of 50 characters shows its first 40 and then three dots.
    return "\"" + (s.size() > kMax ? s.substr(0, kMax) + "..." : s) + "\"";
}
}  // namespace

void PrefsReader::Report(const std::string& key, std::string_view what) {
    auto& st = eng::Runtime::Current().Statics<Statics>();
    // insert gives false for a key already reported, so a later, different problem with that key
    // stays unlogged too.
    if (!st.reported.insert(key).second) return;
    eng::Log("prefs: " + key + " " + std::string(what));
}

int PrefsReader::IntOtherwise(const std::string& key, int def) {
    // Read as 64 bits, so that a stored 99999999999 is seen as out of range instead of wrapping.
    if (const std::int64_t* v = eng::Runtime::Current().prefs().FindInt(key)) {
        if (auto n = eng::NarrowToInt(*v)) return *n;
        Report(key, "holds " + std::to_string(*v) + ", out of range for a whole number here; using " +
                        std::to_string(def));
        return def;
    }
    // No number is stored here, so only def can come back, and def is an int: the cast loses
    // nothing.
    return static_cast<int>(Int64Otherwise(key, def));
}

std::int64_t PrefsReader::Int64Otherwise(const std::string& key, std::int64_t def) {
    eng::Prefs& p = eng::Runtime::Current().prefs();
    if (!p.HasKey(key)) return def;
    Report(key, "holds the text " + Quote(p.GetString(key)) + " where a whole number belongs; using " +
                    std::to_string(def));
    return def;
}

std::string PrefsReader::Text(const std::string& key, const std::string& def) {
    eng::Prefs& p = eng::Runtime::Current().prefs();
    if (const std::string* v = p.FindString(key)) return *v;
    if (!p.HasKey(key)) return def;
    Report(key, "holds the number " + std::to_string(p.GetInt64(key)) + " where a text belongs; using " +
                    Quote(def));
    return def;
}

std::optional<eng::Json> PrefsReader::JsonObject(const std::string& key) {
    std::string text = Text(key, "");
    if (text.empty()) return std::nullopt;
    auto j = eng::ParseJson(text);
    if (!j || !j->is_object()) {
        Report(key, "is not a readable JSON object (" + Quote(text) + "); starting from an empty table");
        return std::nullopt;
    }
    return j;
}
