#pragma once
// What the play scene is made of, built once per process from the content: one mesh and
// one hull point list per object kind, the theme materials, the play box meshes, sprites
// and sounds. Every GamePlay load shares these (the scene never changes them).
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/content/ads_config.h"
#include "assets/content/content.h"
#include "game/progress/booster_table.h"
#include "platform/audio/audio_clip.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/ui/widgets.h"

namespace scenes {

using SpritePtr = std::shared_ptr<tov::Sprite>;
using ClipPtr = std::shared_ptr<tov::AudioClip>;

struct KindAsset {
  tov::MeshPtr mesh;
  /// Points of the kind's convex hull collider; equal lists share one physics shape.
  /// Mesh and hull are turned so the kind lies on its broadest side (its thinnest extent
  /// up) when unturned: seen from above it shows its outline, a star flat, a bottle on its
  /// side, in the heap and in the slots alike.
  std::vector<tov::Vec3> hull;
};

/// The five materials of one theme, index-aligned with the content's themes.
struct ThemeMaterials {
  tov::MaterialPtr background, wall, ring, door, hole;
};

struct GameSprites {
  SpritePtr panel, button, pill, round, bar, barFill, timer, timerFrozen, tick, plus, badge, coin, pause, home, next,
      video, clock, pointer, shine, segment, dim, hand, calm;
  /// The boosters' icons by their numbers, each named after its recipe (booster_table.h).
  std::array<SpritePtr, kBoosterCount> boosters;

  const SpritePtr& BoosterIcon(Booster booster) const { return boosters[static_cast<size_t>(booster)]; }
};

struct GameSounds {
  ClipPtr error, match, burst, complete, tak, music, coin, button;
};

struct GamePlayAssets {
  std::vector<content::LevelDef> levels;
  std::vector<int32_t> timeTable;
  std::map<std::string, KindAsset, std::less<>> kinds;
  std::vector<ThemeMaterials> themes;
  /// The themes' names, index-aligned with `themes` (levels name their theme).
  std::vector<std::string> themeNames;
  /// Level objects carry their colours in their vertices; one white material draws them all.
  tov::MaterialPtr toy;
  tov::MeshPtr floor, sideWall, endWall, hole, ring, door;
  /// The magnet booster's horseshoe, drawn with the toy material.
  tov::MeshPtr magnet;
  /// Pairs one magnet run collects.
  int magnetPairs = 0;
  GameSprites sprites;
  GameSounds sounds;
  /// The ad networks' configuration (content/config.json), for the ad facade.
  content::AdsConfig ads;
};

/// Hull points kept per kind: enough for the silhouette, few enough for a cheap contact test.
inline constexpr int kHullPoints = 32;

std::shared_ptr<const GamePlayAssets> MakeGamePlayAssets(const content::Content& content, content::AdsConfig ads = {});

}  // namespace scenes
