#include "scenes/registry.h"

#include <memory>
#include <thread>

#include "assets/content/config.h"
#include "assets/content/content.h"
#include "assets/sprites/sprites.h"
#include "game/progress/booster_table.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "scenes/shared/assets.h"
#include "scenes/game_play/game_play_scene.h"
#include "scenes/home_page/home_page_scene.h"
#include "scenes/loading/loading_scene.h"
#include "scenes/shared/front_end_assets.h"

namespace scenes {
namespace {

// A failed load leaves both pointers null and puts the loader's message in error.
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
    content::Result<content::Content> c = content::LoadContent(dir, kBoosterNames);
    if (!c) return Loaded{nullptr, nullptr, c.error};
    content::Result<content::GameConfig> config = content::LoadConfig(dir / "config.json");
    if (!config) return Loaded{nullptr, nullptr, config.error};
    auto play = MakeGamePlayAssets(c.value, config.value.ads);
    return Loaded{play, MakeFrontEndAssets(std::move(config.value), play), {}};
  }();
  return loaded;
}

// Where StartLoading loads; joined at exit so the load never outlives what it uses.
struct Loader {
  std::thread thread;
  ~Loader() {
    if (thread.joinable()) thread.join();
  }
};

}  // namespace

void StartLoading(tov::Threads threads) {
  if (threads == tov::Threads::None) return;
  static Loader loader;
  if (!loader.thread.joinable()) loader.thread = std::thread([] { LoadOnce(); });
}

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
  // The configuration file alone, so a load started beside the window goes on meanwhile.
  content::Result<content::GameConfig> config = content::LoadConfig(content::DefaultContentDir() / "config.json");
  return config ? config.value.ads.standIn : tov::StandInSettings{};
}

}  // namespace scenes
