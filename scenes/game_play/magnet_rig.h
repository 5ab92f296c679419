#pragma once
// The magnet booster in the play scene: the horseshoe waiting off the left edge of the box
// above the heap, with the two carry points under its poles and its two effects (sparks
// from between the poles, a twinkle around it) following it, off until it works.
#include "game/play/boosters/magnet_power.h"
#include "platform/core/scene.h"
#include "scenes/shared/assets.h"

namespace scenes {

/// Where the magnet works: high above the heap, over the middle of the heap area.
inline constexpr float kMagnetHeight = 6.0f;
/// How far off the middle it waits before it slides in.
inline constexpr float kMagnetStartX = -13.0f;

MagnetPower* BuildMagnet(tov::Scene& scene, const GamePlayAssets& assets);

}  // namespace scenes
