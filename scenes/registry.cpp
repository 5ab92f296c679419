#include "scenes/registry.h"

#include <memory>

#include "assets/content/config.h"
#include "assets/content/content.h"
#include "assets/sprites/sprites.h"
#include "platform/audio/audio.h"
#include "scenes/game_play/assets.h"
#include "scenes/game_play/game_play_scene.h"
#include "scenes/home_page/home_page_scene.h"
#include "scenes/loading/loading_scene.h"
#include "scenes/shared/front_end_assets.h"

namespace scenes {
namespace {

struct Loaded {
  std::shared_ptr<const GamePlayAssets> play;
  std::shared_ptr<const FrontEndAssets> frontEnd;
  std::string error;
};

// Content is read and turned into meshes once per process; every engine (a scenario
// runner's reset makes a new one) registers builders over the same assets.
const Loaded& LoadOnce() {
  static const Loaded loaded = [] {
    const auto dir = content::DefaultContentDir();
    content::Result<content::Content> c = content::LoadContent(dir);
    if (!c) return Loaded{nullptr, nullptr, c.error};
    content::Result<content::GameConfig> config = content::LoadConfig(dir / "config.json");
    if (!config) return Loaded{nullptr, nullptr, config.error};
    auto play = MakeGamePlayAssets(c.value, config.value.ads);
    return Loaded{play, MakeFrontEndAssets(std::move(config.value), play), {}};
  }();
  return loaded;
}

}  // namespace

std::string RegisterAll(tov::Engine& engine) {
  const Loaded& loaded = LoadOnce();
  if (!loaded.error.empty()) return loaded.error;
  sprites::RegisterAll();
  std::shared_ptr<const GamePlayAssets> play = loaded.play;
  // A back end that plays samples computes them now, long before the first of them plays.
  const GameSounds& s = play->sounds;
  engine.Module<tov::AudioModule>().Prepare({s.music, s.button, s.tak, s.error, s.match, s.burst, s.complete, s.coin});
  std::shared_ptr<const FrontEndAssets> frontEnd = loaded.frontEnd;
  engine.RegisterScene(kLoadingScene, [frontEnd](tov::Scene& scene) { BuildLoading(scene, *frontEnd); });
  engine.RegisterScene(kHomePageScene, [frontEnd](tov::Scene& scene) { BuildHomePage(scene, *frontEnd); });
  engine.RegisterScene(kGamePlayScene, [play](tov::Scene& scene) { BuildGamePlay(scene, *play); });
  return {};
}

std::string FirstScene() { return kLoadingScene; }

tov::StandInSettings ConfiguredStandInAds() {
  const Loaded& loaded = LoadOnce();
  return loaded.play ? loaded.play->ads.standIn : tov::StandInSettings{};
}

}  // namespace scenes
