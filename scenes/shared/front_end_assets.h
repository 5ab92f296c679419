#pragma once
// What the loading and home scenes are made of beyond the play scene's sprites and sounds:
// the configuration from content, and the front end's own sprites. Built once per process.
#include <memory>

#include "assets/content/config.h"
#include "scenes/shared/assets.h"

namespace scenes {

struct FrontEndSprites {
  SpritePtr sky, wheel6, wheel4, spinFree, spinVideo, musicOn, musicOff, magnet, star, glow;
};

struct FrontEndAssets {
  content::GameConfig config;
  FrontEndSprites sprites;
  /// Sprites and sounds shared with the play scene (buttons, panels, icons, clicks).
  std::shared_ptr<const GamePlayAssets> play;
};

std::shared_ptr<const FrontEndAssets> MakeFrontEndAssets(content::GameConfig config,
                                                         std::shared_ptr<const GamePlayAssets> play);

/// Texture names of the rating stars (drawn by their recipes).
inline constexpr const char* kFilledStar = "starFilled";
inline constexpr const char* kEmptyStar = "starEmpty";

}  // namespace scenes
