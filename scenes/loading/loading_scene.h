#pragma once
// The "Loading" scene, the game's first: the game's name over the home screen's sky and a
// bar that fills during the 2 s before the home scene opens.
#include "platform/core/scene.h"
#include "scenes/shared/front_end_assets.h"

namespace scenes {

inline constexpr const char* kLoadingScene = "Loading";

void BuildLoading(tov::Scene& scene, const FrontEndAssets& assets);

}  // namespace scenes
