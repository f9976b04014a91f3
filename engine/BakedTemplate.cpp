/*
 * Keeps compact copies of JSON templates, each behind a one-line header that ties it to its
 * source. BakeTemplates parses every source through the BakeAssets walk and writes the objects
 * with WriteBakedTemplate; ReadBakedTemplate returns the text only when the stamp and then the
 * checksum agree. Both sides build the header with StampLine, so they cannot drift apart.
 */
#include "engine/BakedTemplate.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <libdeflate.h>

#include "engine/Json.h"

namespace eng {
namespace {
// The first line of a bake: this tag, the layout and the source's stamp, then the JSON text's CRC-32
// (a damaged bake that still parsed would otherwise be a different screen); the JSON text follows.
constexpr const char* kTag = "dabbly-baked-template";
constexpr int kLayout = 1;

// For size 120 and time 5 this gives "dabbly-baked-template 1 120 5 ". The closing space keeps
// time 5 from matching the start of time 50 in the reader's prefix comparison.
std::string StampLine(const SourceStamp& source) {
    char line[128];
    std::snprintf(line, sizeof line, "%s %d %" PRIu64 " %" PRId64 " ", kTag, kLayout, source.size, source.modified);
    return line;
}
std::uint32_t Crc(std::string_view text) { return libdeflate_crc32(0, text.data(), text.size()); }
}  // namespace

std::string BakedTemplateFile(const std::string& folder, const std::string& key) { return folder + "/" + key + ".min"; }

// A failed open, write or final flush leaves the stream in a failed state, so the one test after
// close covers them all.
bool WriteBakedTemplate(const std::string& path, std::string_view text, const SourceStamp& source, std::string* why) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << StampLine(source) << Crc(text) << '\n' << text;
    out.close();
    if (!out && why) *why = "could not write all of " + path;
    return static_cast<bool>(out);
}

std::optional<std::string> ReadBakedTemplate(const std::string& path, const SourceStamp& source, std::string* why) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (why) *why = "none";
        return std::nullopt;
    }
    std::string bytes;
    char buf[1 << 16];
    // A read error ends the loop just as the end of the file does; text cut short this way then
    // fails the checksum.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    std::fclose(f);
    auto refuse = [why](const char* reason) {
        if (why) *why = reason;
        return std::nullopt;
    };
    const std::string stamp = StampLine(source);
    if (bytes.compare(0, stamp.size(), stamp) != 0) {
        // Tells the two refusals apart: the right tag and layout with another size or time is
        // stale, anything else comes from another build.
        const std::string tag = std::string(kTag) + " " + std::to_string(kLayout) + " ";
        return refuse(bytes.compare(0, tag.size(), tag) == 0 ? "stale" : "made by another build");
    }
    const std::size_t eol = bytes.find('\n', stamp.size());
    if (eol == std::string::npos) return refuse("damaged (no text)");
    // Compared as decimal text, so stray characters or leading zeros are refused without parsing a
    // number.
    const std::string crc = bytes.substr(stamp.size(), eol - stamp.size());
    bytes.erase(0, eol + 1);
    if (crc != std::to_string(Crc(bytes))) return refuse("damaged (its text does not match its check)");
    return bytes;
}

int BakeTemplates(const std::string& assets, const std::string& folder,
                  const std::function<void(const std::string&)>& report) {
    auto bake = [](const std::string& bytes, const std::string&, const SourceStamp& stamp, const std::string& out,
                   std::string* why) {
        // Parsed as the game parses a template, so only what it would take is baked.
        const std::optional<Json> j = ParseJson(bytes);
        if (!j) {
            *why = "not JSON the game takes; left to the game, which says so when it loads it";
            return BakeResult::Failed;
        }
        // Skipping is not counted as a failure.
        if (!j->is_object()) return BakeResult::Skipped;  // data, not a template
        return WriteBakedTemplate(out, j->dump(), stamp, why) ? BakeResult::Baked : BakeResult::Failed;
    };
    return BakeAssets(assets, folder, {".json"}, ".min", bake, report);
}
}  // namespace eng
