#pragma once
// Registers every scene builder of the game with the engine.
#include <string>

#include "platform/core/engine.h"

namespace scenes {

/// Loads the content and registers "Loading", "HomePage" and "GamePlay".
/// Returns an empty string on success, else the content error ("file: place: what").
std::string RegisterAll(tov::Engine& engine);

/// The scene the game opens with.
std::string FirstScene();

}  // namespace scenes
