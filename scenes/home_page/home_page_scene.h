#pragma once
// The "HomePage" scene: the home screen (level, coins, play, boosters, sound, rating, the
// wheels) with its pop-ups: the booster pre-selection, the rating pop-up and the feedback
// page, the daily lucky spin over a dark cover, the four-prize wheel and the loading cover.
#include "platform/core/scene.h"
#include "scenes/shared/front_end_assets.h"

namespace scenes {

inline constexpr const char* kHomePageScene = "HomePage";

void BuildHomePage(tov::Scene& scene, const FrontEndAssets& assets);

}  // namespace scenes
