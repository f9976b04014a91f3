#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/JsonFwd.h"
#include "engine/Sprite.h"

namespace eng {
// Packaged resources under assets/, found by path without extension, case-insensitively
// ("GameData/GameLevelData" finds assets/gamedata/gameleveldata.json).
class Resources {
public:
    explicit Resources(std::string root = "", bool index = true);
    const std::string& root() const { return root_; }
    // The file for a resource path, trying the given extensions in order (an exact name first).
    std::optional<std::string> FindFile(const std::string& path, const std::vector<std::string>& exts) const;
    std::optional<std::string> LoadText(const std::string& path) const;
    // A template (screen) by its load path; malformed JSON counts as missing (logged once).
    std::shared_ptr<const Json> LoadTemplate(const std::string& path);
    SpritePtr LoadSprite(const std::string& path);
    std::size_t templateLoads() const { return templateLoads_; }
    // Finds assets/ next to the program, then the source tree's.
    static std::string DefaultRoot();

private:
    void Index();
    std::string root_;
    std::unordered_map<std::string, std::string> index_;  // lower-case relative path -> real path
    std::unordered_map<std::string, SpritePtr> sprites_;
    std::size_t templateLoads_ = 0;
};
}  // namespace eng
