#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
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
    // A template (screen) by its load path. A missing one is logged once per path; malformed JSON counts as
    // missing (logged each time).
    std::shared_ptr<const Json> LoadTemplate(const std::string& path);
    SpritePtr LoadSprite(const std::string& path);
    // A folder of pictures baked from this assets folder at build time (engine/BakedPicture.h): a picture
    // found there, made from the file that is here now, is drawn from it instead of being decoded. Empty:
    // none. The packaged assets use the folder "baked-pictures" beside the program when there is one.
    void UseBakedPictures(std::string folder) { bakedFolder_ = std::move(folder); }
    const std::string& bakedPictures() const { return bakedFolder_; }
    std::size_t bakedLoads() const { return bakedLoads_; }  // pictures taken from that folder so far
    // The same for templates (engine/BakedTemplate.h): a bake of the template file that is here now is
    // parsed instead of it. The packaged assets use "baked-templates" beside the program when there is one.
    void UseBakedTemplates(std::string folder) { bakedTemplateFolder_ = std::move(folder); }
    std::size_t bakedTemplateLoads() const { return bakedTemplateLoads_; }
    std::size_t templateLoads() const { return templateLoads_; }
    // Finds assets/ next to the program, then the source tree's.
    static std::string DefaultRoot();

private:
    void Index();
    // The index entry (lower-case relative path, real path) for a resource path, as FindFile looks it up.
    const std::pair<const std::string, std::string>* FindEntry(const std::string& path,
                                                               const std::vector<std::string>& exts) const;
    SpritePtr LoadBakedSprite(const std::string& key, const std::string& file, const std::string& name);
    std::string root_;
    std::string bakedFolder_, bakedTemplateFolder_;
    std::optional<std::string> LoadBakedTemplate(const std::string& key, const std::string& file,
                                                 const std::string& name);
    std::unordered_map<std::string, std::string> index_;  // lower-case relative path -> real path
    std::unordered_map<std::string, SpritePtr> sprites_;
    std::unordered_set<std::string> missingTemplates_;  // already reported
    std::size_t templateLoads_ = 0;
    std::size_t bakedLoads_ = 0, bakedTemplateLoads_ = 0;
};
}  // namespace eng
