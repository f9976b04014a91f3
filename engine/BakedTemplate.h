#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/BakedPicture.h"

namespace eng {
// A packaged template (a screen's JSON) rewritten at build time (tools/bake_assets) without its layout
// whitespace: the lobby's is three quarters spaces and line breaks, which the parser would otherwise read
// through at every start. The text is still JSON and is parsed, with the same limits, as the source is; it
// names its source by size and modification time (SourceStamp) and is refused when the source has changed.

// Writes `text` (the source's JSON, written compactly) to `path` as the bake of a source stamped `source`.
bool WriteBakedTemplate(const std::string& path, std::string_view text, const SourceStamp& source, std::string* why);
// The JSON text of the bake at `path` made from a source stamped `source`; nothing with *why ("none",
// "stale" or what is wrong) otherwise.
std::optional<std::string> ReadBakedTemplate(const std::string& path, const SourceStamp& source, std::string* why);
// Bakes every template (a JSON file holding an object) under the assets folder `assets` into `folder`;
// bakes of templates that are gone are removed. A JSON file that does not parse is reported through
// `report` and left alone (the game reports it too when it loads it). Returns how many were reported.
int BakeTemplates(const std::string& assets, const std::string& folder,
                  const std::function<void(const std::string&)>& report);
// The bake's file under `folder` of the template whose lower-case path under the assets folder is `key`.
std::string BakedTemplateFile(const std::string& folder, const std::string& key);
}  // namespace eng
