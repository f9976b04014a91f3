/*
 * Lowercases both names on construction, so two spellings that differ only in case give the same
 * Key().
 */
#include "core/GameAsset.h"

#include <algorithm>
#include <cctype>

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
}  // namespace

GameAsset::GameAsset(std::string asset, std::string prefab)
    : assetName_(Lower(std::move(asset))), prefabName_(Lower(std::move(prefab))) {}
