#pragma once
#include <memory>
#include <string>

#include "engine/Runtime.h"

// Boots the game on a runtime: registers the game's controllers with the template builder and builds
// the start scene ("Canvas" with its "UIRoot", and the start component).
namespace GameApp {
void RegisterGameComponents(eng::Runtime& rt);
// Gives the sound manager the player's switches, and hooks the button click and the cells' sounds to it
// (part of RegisterGameComponents).
void ConnectSound(eng::Runtime& rt);
void BuildStartScene(eng::Runtime& rt, bool clearData = false);
// The preference file for a data folder (empty: the platform's per-user folder).
std::string PrefsPathFor(const std::string& dataDir);
}  // namespace GameApp
