#include "core/ResourceManager.h"

#include "engine/Resources.h"

eng::SpritePtr ResourceManager::LoadSprite(const std::string& assetname) {
    return runtime().resources().LoadSprite(assetname);
}

std::optional<std::string> ResourceManager::LoadText(const std::string& assetname) {
    return runtime().resources().LoadText(assetname);
}

std::shared_ptr<const eng::Json> ResourceManager::LoadTemplate(const std::string& assetname) {
    return runtime().resources().LoadTemplate(assetname);
}

eng::AudioClipPtr ResourceManager::LoadSound(const std::string& assetname) {
    // Without an audio backend there is nothing to play a clip on: the sound counts as missing.
    auto* audio = runtime().Service<eng::AudioBackend>();
    return audio ? audio->LoadClip(assetname) : nullptr;
}
