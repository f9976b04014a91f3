#pragma once
#include <string>

// Names a screen: a bundle name (part of the key only) and the template's load path, both lower case.
class GameAsset {
public:
    GameAsset(std::string asset, std::string prefab);
    const std::string& assetName() const { return assetName_; }
    const std::string& prefabName() const { return prefabName_; }
    std::string Key() const { return assetName_ + prefabName_; }

private:
    std::string assetName_;
    std::string prefabName_;
};
