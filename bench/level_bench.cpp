// tovarin-bench level: the whole game running headless on a level, with the bot playing it
// through the pointer (picker, release zone, slots, matches, UI, tweens, physics), timed
// per frame; and the time the GamePlay scene takes to load.
//
//   tovarin-bench level --level I [--frames F] [--idle] [--repeat R]
//       a shipped level (stored index I)
//   tovarin-bench level --objects N [--frames F] [--idle] [--awake] [--bullet] [--repeat R]
//       a generated level of N objects (N / 2 pairs of the catalogue's kinds in turn),
//       added after the shipped ones
//
// --idle leaves the heap alone (physics, triggers and the frame step only). --bullet steps
// the same heap (the level's hulls at their start poses, the floor and walls where the
// scene put them, the engine's friction and damping) in Bullet alone instead, on the same
// frame clock, for comparison with --idle. Whether a heap falls asleep is chaotic (a heap
// that sleeps in one world may stay awake in the other), so --awake keeps every body awake
// on both sides to compare the same work. Each repeat
// starts a fresh host; the figures are over all frames of all repeats, and load_ms is the
// smallest load time (the build of every level template, the controller's clone of the
// played one and every creation hook). --compare runs the game and Bullet alone in turn,
// --repeat times each, and prints the medians, their ratio and the context switches per
// frame of the game's side (an idle service thread woken every frame shows there).
#include <btBulletDynamicsCommon.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "assets/content/content.h"
#include "bench/bare_bullet.h"
#include "bench/runner.h"
#include "game/progress/booster_table.h"
#include "game/progress/game_data.h"
#include "platform/host/headless_host.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "scenes/shared/assets.h"
#include "scenes/game_play/game_play_scene.h"
#include "tools/autoplay/autoplay_bot.h"

namespace tov::bench {
namespace {

using Clock = std::chrono::steady_clock;

struct LevelOptions {
  int level = -1;
  int objects = 0;
  int frames = 1500;
  int repeat = 1;
  bool idle = false;
  bool bullet = false;
  bool awake = false;
  bool compare = false;
};

bool Parse(const std::vector<std::string>& args, LevelOptions& o) {
  try {
    o.level = std::stoi(Option(args, "--level", "-1"));
    o.objects = std::stoi(Option(args, "--objects", "0"));
    o.frames = std::stoi(Option(args, "--frames", "1500"));
    o.repeat = std::stoi(Option(args, "--repeat", "1"));
  } catch (const std::exception&) {
    std::fprintf(stderr, "tovarin-bench level: --level, --objects, --frames and --repeat take whole numbers\n");
    return false;
  }
  o.idle = Flag(args, "--idle");
  o.bullet = Flag(args, "--bullet");
  o.awake = Flag(args, "--awake");
  o.compare = Flag(args, "--compare");
  if ((o.level < 0) == (o.objects <= 0)) {
    std::fprintf(stderr, "tovarin-bench level: give either --level I or --objects N\n");
    return false;
  }
  if (o.objects % 2 != 0 || o.frames < 1 || o.repeat < 1) {
    std::fprintf(stderr, "tovarin-bench level: --objects must be even, --frames and --repeat at least 1\n");
    return false;
  }
  return true;
}

// The shipped content, with a generated level of `objects` appended when asked.
content::Result<content::Content> LevelContent(const LevelOptions& o, int& index) {
  auto loaded = content::LoadContent(content::DefaultContentDir(), kBoosterNames);
  if (!loaded) return loaded;
  content::Content& c = loaded.value;
  index = o.level;
  if (o.objects > 0) {
    content::LevelDef big{.pairs = o.objects / 2, .seed = 240240};
    for (int p = 0; p < big.pairs; ++p) big.kinds.push_back(c.catalogue.kinds[static_cast<size_t>(p) % c.catalogue.kinds.size()].name);
    c.levels.resize(c.timeTable.size());  // keep levels and table aligned before appending
    index = static_cast<int>(c.levels.size());
    c.levels.push_back(std::move(big));
    c.timeTable.push_back(3600);
  } else if (index >= static_cast<int>(c.levels.size())) {
    return {{}, "tovarin-bench level: there are only " + std::to_string(c.levels.size()) + " levels"};
  }
  return loaded;
}

struct RunResult {
  std::vector<double> frameUs;
  double loadMs = 0;
  int objects = 0;
  int matches = 0;
  size_t awake = 0;
  std::string result;
};

RunResult RunOnce(const LevelOptions& o, const std::shared_ptr<const scenes::GamePlayAssets>& assets, int index) {
  RunResult r;
  HeadlessHost host;
  Engine& engine = host.engine();
  engine.RegisterScene(scenes::kGamePlayScene, [assets](Scene& s) { scenes::BuildGamePlay(s, *assets); });
  GameData::SetLevel(index);

  auto t0 = Clock::now();
  engine.LoadSceneNow(scenes::kGamePlayScene);
  r.loadMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  r.objects = static_cast<int>(engine.Module<PhysicsWorld>().BodyCount());
  if (o.awake)
    engine.ForEachObject([](GameObject& obj) {
      if (Rigidbody* rb = Rigidbody::Of(&obj)) rb->SetSleepingAllowed(false);
    });

  AutoplayBot bot(engine);
  r.frameUs.reserve(static_cast<size_t>(o.frames));
  for (int f = 0; f < o.frames; ++f) {
    if (!o.idle) bot.BeforeFrame();
    auto start = Clock::now();
    host.Frame();
    r.frameUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  bot.Observe();
  r.awake = engine.Module<PhysicsWorld>().AwakeBodyCount();
  r.matches = bot.matches();
  r.result = AutoplayResultName(bot.result());
  return r;
}

// --- the same heap in Bullet alone ---

btTransform Pose(const GameObject& o) { return BarePose(o.position(), o.rotation()); }

RunResult RunBulletAlone(const LevelOptions& o, const std::shared_ptr<const scenes::GamePlayAssets>& assets, int index) {
  HeadlessHost host;
  Engine& engine = host.engine();
  engine.RegisterScene(scenes::kGamePlayScene, [assets](Scene& s) { scenes::BuildGamePlay(s, *assets); });
  GameData::SetLevel(index);
  engine.LoadSceneNow(scenes::kGamePlayScene);

  BareBulletWorld bare;
  engine.ForEachObject([&](GameObject& obj) {
    auto* box = obj.GetComponent<BoxCollider>();
    if (box && !box->isTrigger() && !Rigidbody::Of(&obj)) {
      Vec3 half = box->size() * 0.5f;
      Vec3 s = obj.lossyScale();
      bare.AddStaticBox(btVector3(half.x * s.x, half.y * s.y, half.z * s.z), Pose(obj));
    }
    auto* hull = obj.GetComponent<ConvexHullCollider>();
    Rigidbody* rb = Rigidbody::Of(&obj);
    if (hull && rb) {
      auto* shape = bare.MakeShape<btConvexHullShape>();
      for (const Vec3& p : hull->points()) shape->addPoint(btVector3(p.x, p.y, p.z), false);
      shape->optimizeConvexHull();
      Vec3 s = obj.lossyScale();
      shape->setLocalScaling(btVector3(s.x, s.y, s.z));
      bare.AddBody(shape, rb->mass(), Pose(obj), BareDamping(rb->drag(), Engine::kFixedStep),
                   BareDamping(rb->angularDrag(), Engine::kFixedStep), o.awake);
    }
  });

  RunResult r;
  r.objects = static_cast<int>(bare.bodies().size());
  double accumulator = 0;
  for (int f = 0; f < o.frames; ++f) {
    auto start = Clock::now();
    accumulator += static_cast<double>(host.frameTime());
    while (accumulator >= Engine::kFixedStep - 1e-7) {
      accumulator -= Engine::kFixedStep;
      bare.Step(Engine::kFixedStep);
    }
    r.frameUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  r.awake = static_cast<size_t>(bare.AwakeCount());
  r.result = "bullet";
  return r;
}

long ContextSwitches() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_nvcsw + u.ru_nivcsw;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The game and Bullet alone on the same heap, one repeat of each in turn, so that both
// meet the same load on a shared machine: the median of each side's repeat means, and
// their ratio.
int CompareRun(const LevelOptions& o, const std::shared_ptr<const scenes::GamePlayAssets>& assets, int index, int objects) {
  std::vector<double> game, bare;
  long switches = 0;
  for (int i = 0; i < o.repeat; ++i) {
    long before = ContextSwitches();
    game.push_back(Summarize(RunOnce(o, assets, index).frameUs).meanUs);
    switches += ContextSwitches() - before;
    bare.push_back(Summarize(RunBulletAlone(o, assets, index).frameUs).meanUs);
  }
  const double g = Median(game), b = Median(bare);
  std::printf(
      "{\"run\":\"level-compare\",\"level\":%d,\"objects\":%d,\"frames\":%d,\"repeat\":%d,\"idle\":%s,\"awake\":%s,"
      "\"game_us\":%.1f,\"bullet_us\":%.1f,\"ratio\":%.2f,\"switches_per_frame\":%.3f}\n",
      index, objects, o.frames, o.repeat, o.idle ? "true" : "false", o.awake ? "true" : "false", g, b, g / b,
      static_cast<double>(switches) / (static_cast<double>(o.frames) * o.repeat));
  return 0;
}

int LevelRun(const std::vector<std::string>& args) {
  LevelOptions o;
  if (!Parse(args, o)) return 2;
  int index = 0;
  auto content = LevelContent(o, index);
  if (!content) {
    std::fprintf(stderr, "%s\n", content.error.c_str());
    return 2;
  }
  auto assets = scenes::MakeGamePlayAssets(content.value);
  const int objects = 2 * content.value.levels[static_cast<size_t>(index)].pairs;
  if (o.compare) return CompareRun(o, assets, index, objects);

  std::vector<double> all;
  double loadMs = 1e300;
  RunResult last;
  for (int i = 0; i < o.repeat; ++i) {
    last = o.bullet ? RunBulletAlone(o, assets, index) : RunOnce(o, assets, index);
    all.insert(all.end(), last.frameUs.begin(), last.frameUs.end());
    loadMs = std::min(loadMs, last.loadMs);
  }
  FrameStats stats = Summarize(all);
  std::printf(
      "{\"run\":\"%s\",\"level\":%d,\"objects\":%d,\"frames\":%d,\"repeat\":%d,\"idle\":%s,\"awake\":%s,\"mean_us\":%.1f,"
      "\"p99_us\":%.1f,\"load_ms\":%.2f,\"matches\":%d,\"result\":\"%s\",\"awake_at_end\":%zu,\"simulated_s\":%.2f}\n",
      o.bullet ? "level-bullet" : "level", index, objects, o.frames, o.repeat, o.idle ? "true" : "false", o.awake ? "true" : "false", stats.meanUs, stats.p99Us, loadMs, last.matches,
      last.result.c_str(), last.awake, static_cast<double>(o.frames) / 60.0);
  return 0;
}

}  // namespace

TOVARIN_BENCH_RUN("level", LevelRun);

}  // namespace tov::bench
