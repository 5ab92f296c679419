#pragma once
// The game's icon: the window's icon, the desktop notifications' icon, and the "gameIcon"
// sprite. Two twins sitting in the match slot under a small heap, on the game's blue.
#include "platform/render/image.h"

namespace sprites {

/// The icon as a square image `size` pixels a side (drawn anew; any size looks the same).
tov::RgbaImage DrawGameIcon(int size);
/// The icon for launchers that cut their own shape out of it (a circle, a squircle): the
/// game's blue to every edge, and the icon within the middle 80 %, which every cut keeps.
tov::RgbaImage DrawMaskableGameIcon(int size);

/// The browser page's install icons (app/tovarin/page, named in its manifest).
struct PageIcon {
  const char* file;
  int size;
  bool maskable;
  tov::RgbaImage Draw() const { return maskable ? DrawMaskableGameIcon(size) : DrawGameIcon(size); }
};
inline constexpr PageIcon kPageIcons[] = {
    {.file = "icon-192.png", .size = 192, .maskable = false},
    {.file = "icon-512.png", .size = 512, .maskable = false},
    {.file = "icon-maskable-512.png", .size = 512, .maskable = true},
};

}  // namespace sprites
