#include "scenes/registry.h"

#include <memory>

#include "assets/content/content.h"
#include "assets/sprites/sprites.h"
#include "scenes/game_play/assets.h"
#include "scenes/game_play/game_play_scene.h"

namespace scenes {
namespace {

struct Loaded {
  std::shared_ptr<const GamePlayAssets> play;
  std::string error;
};

// Content is read and turned into meshes once per process; every engine (a scenario
// runner's reset makes a new one) registers builders over the same assets.
const Loaded& LoadOnce() {
  static const Loaded loaded = [] {
    content::Result<content::Content> c = content::LoadContent(content::DefaultContentDir());
    if (!c) return Loaded{nullptr, c.error};
    return Loaded{MakeGamePlayAssets(c.value), {}};
  }();
  return loaded;
}

}  // namespace

std::string RegisterAll(tov::Engine& engine) {
  const Loaded& loaded = LoadOnce();
  if (!loaded.error.empty()) return loaded.error;
  sprites::RegisterAll();
  std::shared_ptr<const GamePlayAssets> play = loaded.play;
  engine.RegisterScene(kGamePlayScene, [play](tov::Scene& scene) { BuildGamePlay(scene, *play); });
  return {};
}

std::string FirstScene() { return kGamePlayScene; }

}  // namespace scenes
