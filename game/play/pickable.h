#pragma once
// What makes a level object pickable: the tag the picker, the release zone and the slots
// look for, and the layer the picker's ray hits. The level controller moves the level's
// objects to the default layer, which the ray ignores, to block picking, and back to
// `kPickableLayer` to allow it.
#include "platform/core/game_object.h"

inline constexpr const char* kPickableTag = "PickAble";
inline constexpr int kPickableLayer = 9;
inline constexpr int kBlockedLayer = 0;

inline bool IsPickable(const tov::GameObject& obj) { return obj.tag == kPickableTag; }
