#pragma once
// The ad facade, placed by every scene that offers rewarded videos: an "AdsManager" object
// with ADs_Handler, PrimaryAdNetwork and SecondaryAdNetwork, the networks' configuration
// from content/config.json, and a canvas above every other one with the facade's two
// notices and the video card the stand-in networks' videos play on. The facade keeps it
// across scene loads, so a scene places it only while none is live: there is never a second.
#include "assets/content/ads_config.h"
#include "game/ads/ads_handler.h"
#include "platform/core/scene.h"

namespace scenes {

/// The canvas order of the ads' canvas: above everything a scene draws.
inline constexpr int kAdsCanvasOrder = 1000;

/// The live facade, or a new one built into `scene` with `config`.
ADs_Handler* PlaceAdsManager(tov::Scene& scene, const content::AdsConfig& config);

}  // namespace scenes
