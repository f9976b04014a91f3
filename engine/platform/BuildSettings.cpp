/*
 * Loads a flat JSON object into two lookup tables, one of texts and one of numbers, and answers
 * setting reads from them. The first read of either kind fills the tables through Settings() and
 * Parse; later reads share that constant result, so edits made to the file during a run go unseen.
 * A failed load leaves both tables empty, which sends every lookup to its caller's fallback.
 */
#include "engine/platform/BuildSettings.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/platform/BuildSettingsFile.h"

namespace eng::platform {

std::optional<BuildSettingsFile> BuildSettingsFile::Parse(std::string_view text, std::string_view source) {
    std::optional<Json> doc = ParseJson(text, kMaxBytes, 4);
    if (!doc || !doc->is_object()) return std::nullopt;
    BuildSettingsFile out;
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        const Json& v = it.value();
        if (v.is_string()) {
            out.values.emplace(it.key(), v.get<std::string>());
        } else if (v.is_number()) {
            out.values.emplace(it.key(), v.dump());
            // Kept in both tables: 2.5 reads as text through BuildSetting and as a double, without
            // parsing again, through BuildSettingNumber.
            out.numbers.emplace(it.key(), v.get<double>());
        } else if (v.is_boolean()) {
            out.values.emplace(it.key(), v.dump());
        } else {
            Log("build settings: " + std::string(source) + ": \"" + it.key() +
                "\" is not a text, number or true/false; ignored");
        }
    }
    return out;
}

namespace {
const BuildSettingsFile& Settings() {
    static const BuildSettingsFile file = [] {
        std::string path = Resources::DefaultRoot() + "/BuildSettings.json";
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            Log("build settings: no " + path + "; using the built-in defaults");
            return BuildSettingsFile{};
        }
        // One byte more than the cap, so an oversized file reaches Parse as 65537 bytes and is
        // refused instead of being cut to a prefix that might still parse.
        std::string text(BuildSettingsFile::kMaxBytes + 1, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
        std::optional<BuildSettingsFile> parsed = BuildSettingsFile::Parse(text, path);
        if (!parsed) {
            Log("build settings: " + path + " is not a JSON object of at most " +
                std::to_string(BuildSettingsFile::kMaxBytes / 1024) + " KB; using the built-in defaults");
            return BuildSettingsFile{};
        }
        return *std::move(parsed);
    }();
    return file;
}
}  // namespace

std::string BuildSetting(std::string_view key, std::string_view fallback) {
    const auto& values = Settings().values;
    auto it = values.find(key);
    // A key present with an empty text gives that empty text, not the fallback.
    return it != values.end() ? it->second : std::string(fallback);
}

double BuildSettingNumber(std::string_view key, double fallback) {
    const BuildSettingsFile& s = Settings();
    if (auto it = s.numbers.find(key); it != s.numbers.end()) return it->second;
    auto it = s.values.find(key);
    if (it == s.values.end()) return fallback;
    const std::string& text = it->second;
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be used up: "12" gives 12, while "12px" stops at the p and falls back
    // with a log line. A missing key has already returned silently.
    if (ec == std::errc() && end == text.data() + text.size() && std::isfinite(v)) return v;
    Log("build settings: \"" + std::string(key) + "\" is not a number; using " + std::to_string(fallback));
    return fallback;
}

}  // namespace eng::platform
