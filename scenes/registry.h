#pragma once
// Registers every scene builder of the game with the engine.
#include <string>

#include "platform/ads/stand_in_ads.h"
#include "platform/core/threads.h"

namespace tov {
class Engine;
}  // namespace tov

namespace scenes {

/// Loads the content and registers "Loading", "HomePage" and "GamePlay".
/// Returns an empty string on success, else the content error ("file: place: what").
std::string RegisterAll(tov::Engine& engine);

/// Starts loading the content on a thread of its own, for a window to open meanwhile;
/// RegisterAll then waits for it. With Threads::None (a browser page) it does nothing and
/// RegisterAll loads in place.
void StartLoading(tov::Threads threads);

/// The scene the game opens with.
std::string FirstScene();

/// How content/config.json has the desktop's stand-in ad networks behave (the defaults
/// when the content does not load; RegisterAll reports why).
tov::StandInSettings ConfiguredStandInAds();

}  // namespace scenes
