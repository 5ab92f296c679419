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

/// Whether a level toy is still in play: pickable, active, no destroy pending, and with a
/// collider switched on (a match, the hint's flight and the magnet switch a toy's colliders
/// off as they take it, before any leave report). The one test the slots, the boosters,
/// the picker and the bot share.
bool InPlay(const tov::GameObject* obj);
