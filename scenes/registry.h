#pragma once
// Registers every scene builder of the game with the engine.
#include <string>

#include "platform/ads/stand_in_ads.h"

namespace tov {
class Engine;
}  // namespace tov

namespace scenes {

/// Loads the content and registers "Loading", "HomePage" and "GamePlay".
/// Returns an empty string on success, else the content error ("file: place: what").
std::string RegisterAll(tov::Engine& engine);

/// Starts loading the content on a thread of its own, for a window to open meanwhile;
/// RegisterAll then waits for it. (In the browser, which has no threads, it does nothing.)
void StartLoading();

/// The scene the game opens with.
std::string FirstScene();

/// How content/config.json has the desktop's stand-in ad networks behave (the defaults
/// when the content does not load; RegisterAll reports why).
tov::StandInSettings ConfiguredStandInAds();

}  // namespace scenes
