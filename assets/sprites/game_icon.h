#pragma once
// The game's icon: the window's icon, the desktop notifications' icon, and the "gameIcon"
// sprite. Two twins sitting in the match slot under a small heap, on the game's blue.
#include "platform/render/image.h"

namespace sprites {

/// The icon as a square image `size` pixels a side (drawn anew; any size looks the same).
tov::RgbaImage DrawGameIcon(int size);

}  // namespace sprites
