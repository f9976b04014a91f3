#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/SingleObject.h"
#include "engine/AudioBackend.h"
#include "engine/JsonFwd.h"
#include "engine/Sprite.h"

// Packaged resources by path, at once. The bundle name is only a label callers pass ("GameSound",
// "GameData", "" for pictures); every kind comes from the one assets folder.
//   ResourceManager::instance()->LoadAsset<eng::SpritePtr>("", "Pictures/Head/head1")   -> null if missing
//   ResourceManager::instance()->LoadAsset<std::string>("GameData", "GameData/GameLevelData") -> nullopt
//   ResourceManager::instance()->LoadAsset<eng::Json>("", "Prefabs/Common/Dating")      -> null (a
//   std::shared_ptr<const eng::Json>; LoadAsset<std::shared_ptr<const eng::Json>> is the same)
//   ResourceManager::instance()->LoadAsset<eng::AudioClipPtr>("GameSound", "Sound/...") -> null (also
//   when no audio backend is installed)
class ResourceManager : public SingleObject<ResourceManager> {
public:
    template <class T>
    struct Kind;  // which kinds can be loaded, and what a load gives back

    template <class T>
    typename Kind<T>::Result LoadAsset(const std::string& bundleName, const std::string& assetname) {
        return Kind<T>::Load(*this, assetname);
    }

    eng::SpritePtr LoadSprite(const std::string& assetname);
    std::optional<std::string> LoadText(const std::string& assetname);
    std::shared_ptr<const eng::Json> LoadTemplate(const std::string& assetname);
    eng::AudioClipPtr LoadSound(const std::string& assetname);
};

template <>
struct ResourceManager::Kind<eng::SpritePtr> {
    using Result = eng::SpritePtr;
    static Result Load(ResourceManager& m, const std::string& p) { return m.LoadSprite(p); }
};
template <>
struct ResourceManager::Kind<std::string> {
    using Result = std::optional<std::string>;
    static Result Load(ResourceManager& m, const std::string& p) { return m.LoadText(p); }
};
template <>
struct ResourceManager::Kind<std::optional<std::string>> : ResourceManager::Kind<std::string> {};
template <>
struct ResourceManager::Kind<std::shared_ptr<const eng::Json>> {
    using Result = std::shared_ptr<const eng::Json>;
    static Result Load(ResourceManager& m, const std::string& p) { return m.LoadTemplate(p); }
};
template <>
struct ResourceManager::Kind<eng::Json> : ResourceManager::Kind<std::shared_ptr<const eng::Json>> {};
template <>
struct ResourceManager::Kind<eng::AudioClipPtr> {
    using Result = eng::AudioClipPtr;
    static Result Load(ResourceManager& m, const std::string& p) { return m.LoadSound(p); }
};
