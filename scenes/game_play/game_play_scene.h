#pragma once
// The "GamePlay" scene: one level run. The builder makes every object the level's
// components refer to and wires them: the time table (created before the level
// controller, which reads it when it is created), the level controller with one level
// template per level, the picker, the release zone and slots, the theme, the sound board,
// the analytics component, the camera, the play box and the interface.
#include <memory>

#include "platform/core/scene.h"
#include "scenes/shared/assets.h"

namespace scenes {

inline constexpr const char* kGamePlayScene = "GamePlay";

void BuildGamePlay(tov::Scene& scene, const GamePlayAssets& assets);

}  // namespace scenes
