#pragma once
// The game's name as the loading and home screens show it: big white letters on a soft
// shadow, with the tag line under them.
#include "platform/core/scene.h"
#include "platform/core/math.h"

namespace scenes {

/// Adds "Title" (and its shadow and tag line) under `parent`, centred at `at`.
tov::GameObject* GameTitle(tov::Scene& scene, tov::GameObject* parent, tov::Vec2 at);

}  // namespace scenes
