#pragma once
// Level templates: one object tree per level, kept outside the live scene, whose children
// are the level's pickable objects. The heap is laid out from the level's seed in layers
// above the floor, so it falls and settles under physics in the first second, and the same
// level on the same screen always starts the same.
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "scenes/shared/assets.h"
#include "scenes/shared/play_box_layout.h"

namespace scenes {

/// Where one object of a level starts.
struct Placement {
  std::string kind;
  tov::Vec3 position;
  /// Degrees: any heading, tipped a little off the kind's broadest side (see KindAsset).
  tov::Vec3 euler;
};

/// The start of every object of `level` (two per kind), in child order.
std::vector<Placement> LayOutHeap(const content::LevelDef& level, const box::HeapArea& area);

/// A template named "Level" holding the level's objects. Kinds missing from the assets are
/// left out with a log line (the content loader rejects such levels).
tov::GameObject* BuildLevelTemplate(tov::Scene& scene, const content::LevelDef& level, const GamePlayAssets& assets,
                                    const box::HeapArea& area);

}  // namespace scenes
