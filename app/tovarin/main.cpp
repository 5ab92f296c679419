// tovarin: the game.
//
//   tovarin [--autoplay [--boosters]] [--stats] [--scene NAME] [--level N] [--size WxH] [--data-dir DIR]
//                                              the game in a window (--autoplay: the bot plays,
//                                              with --boosters using them;
//                                              --stats: frame time and draw calls once a second;
//                                              --level: play level N, 1 the first;
//                                              --size: the window's size, 720x1280 by default;
//                                              --frame-step S: every frame advances the game S
//                                              seconds, however long it took, and --seed S seeds
//                                              it: the same work in each frame, for benchmarks)
//   tovarin --screenshot FILE [--scene NAME] [--seconds S]
//                                              renders S seconds of a scene into a PNG and ends
//   tovarin --headless --autoplay [--boosters] [--pace human] --levels N [--seed S] [--data-dir DIR]
//                                              the bot plays N levels from the stored one on
//                                              (--pace human: at a player's pace)
//   any of them with --give NAME=N,... and --select magnet,extratime: booster stocks and
//   pre-selections written into the data folder first (tools/stocks/start_stocks.h), and
//   with --relaxed: the home page's relaxed switch turned on (levels with no countdown)
//   tovarin --reminders [--data-dir DIR]       lists the armed reminders with their due times
//   tovarin --deliver-due [--data-dir DIR]     shows the due reminders on the desktop and ends
//   tovarin --push FILE [--data-dir DIR]       drops the push message in FILE in the inbox
//   the window with --ads nofill (no video is ever there), --ads fail (every video fails
//   to show) or --ads silent (no video's end is ever told): the stand-in ad networks
//   behave badly, as real ones sometimes do
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>

#include "app/tovarin/headless_autoplay.h"
#include "game/progress/game_data.h"
#include "app/tovarin/service_commands.h"
#include "assets/sprites/game_icon.h"
#include "assets/sprites/sprites.h"
#include "platform/core/log.h"
#include "platform/device/data_folder.h"
#include "platform/host/headless_host.h"
#include "platform/host/thread_priority.h"
#include "platform/render/sprite_recipes.h"
#include "platform/prefs/prefs_store.h"
#include "scenes/game_play/game_play_scene.h"
#include "scenes/registry.h"
#include "tools/stocks/start_stocks.h"

#ifdef TOVARIN_HAS_WINDOW
#include "platform/host/sdl/run_window.h"
#include "tools/autoplay/autoplay_driver.h"
#endif

namespace {

constexpr const char* kUsage =
    "usage: tovarin [--autoplay [--boosters]] [--stats] [--scene NAME] [--level N] [--size WxH] [--data-dir DIR]\n"
    "               [--frame-step S] [--seed S]\n"
    "       tovarin --screenshot FILE [--scene NAME] [--seconds S] [--size WxH] [--autoplay] [--data-dir DIR]\n"
    "       tovarin --headless --autoplay [--boosters] [--pace human] --levels N [--seed S] [--data-dir DIR]\n"
    "  each also with --give NAME=N,... (Hind, FreezTime, magnets, ExtraTime, Coins) and\n"
    "  --select magnet,extratime, written into the data folder before the game starts, and with\n"
    "  --relaxed, which turns the relaxed switch on (levels with no countdown) and stores it;\n"
    "  the window also with --ads nofill|fail|silent: no video to be had, every video fails to\n"
    "  show, or no video's end is ever told\n"
    "       tovarin --reminders [--data-dir DIR]\n"
    "       tovarin --deliver-due [--data-dir DIR]\n"
    "       tovarin --push FILE [--data-dir DIR]\n";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "tovarin: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

// A whole number from `min` up, or nullopt (also for one too big to hold: strtoll clamps).
std::optional<long long> WholeNumber(const char* text, long long min) {
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || errno == ERANGE || v < min) return std::nullopt;
  return v;
}

// "WxH" with both sides in [min, max], or nullopt.
std::optional<std::pair<int, int>> WindowSize(const std::string& text, int min, int max) {
  size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  auto w = WholeNumber(text.substr(0, x).c_str(), min), h = WholeNumber(text.substr(x + 1).c_str(), min);
  if (!w || !h || *w > max || *h > max) return std::nullopt;
  return std::pair<int, int>{static_cast<int>(*w), static_cast<int>(*h)};
}

struct WindowArgs {
  std::filesystem::path screenshot;
  float seconds = 2.0f;
  /// Empty: the game's first scene.
  std::string scene;
  bool stats = false;
  std::optional<std::pair<int, int>> size;
  /// 1 the first; nullopt: the stored level.
  std::optional<int> level;
  /// "", "nofill", "fail" or "silent".
  std::string ads;
  /// Game seconds per frame whatever the real time; 0: real time.
  float frameStep = 0;
  /// Nullopt: seeded from the clock.
  std::optional<uint64_t> seed;
};

// The commands that run without the game.
enum class Service { None, Reminders, DeliverDue, Push };

// Everything the command line asks for.
struct Args {
  Service service = Service::None;
  std::filesystem::path pushFile;
  bool headless = false, autoplay = false;
  HeadlessAutoplayOptions run;
  WindowArgs window;
  std::optional<std::filesystem::path> dataDir;
  StartStocks stocks;
};

constexpr int kGoOn = -1;

bool TakesValue(const std::string& arg) {
  for (const char* flag : {"--levels", "--level", "--seed", "--screenshot", "--scene", "--seconds", "--size", "--data-dir", "--give",
                           "--select", "--push", "--ads", "--pace", "--frame-step"})
    if (arg == flag) return true;
  return false;
}

// Reads the arguments into `args`; kGoOn, or the exit code (help shown, or a usage error).
int ParseArgs(int argc, char** argv, Args& args) {
  bool gameFlags = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg != "--reminders" && arg != "--deliver-due" && arg != "--push" && arg != "--data-dir") gameFlags = true;
    if (arg == "--reminders" || arg == "--deliver-due" || (arg == "--push" && hasValue)) {
      if (args.service != Service::None) return Usage("give one of --reminders, --deliver-due and --push");
      args.service = arg == "--reminders" ? Service::Reminders : arg == "--deliver-due" ? Service::DeliverDue : Service::Push;
      if (args.service == Service::Push) args.pushFile = argv[++i];
      if (arg == "--push" && args.pushFile.empty()) return Usage("--push wants a file");
    } else if (arg == "--headless") {
      args.headless = true;
    } else if (arg == "--autoplay") {
      args.autoplay = true;
    } else if (arg == "--relaxed") {
      args.stocks.AddRelaxed();
    } else if (arg == "--boosters") {
      args.run.boosters = true;
    } else if (arg == "--pace" && hasValue) {
      if (std::string(argv[++i]) != "human") return Usage("--pace wants human");
      args.run.humanPace = true;
    } else if (arg == "--stats") {
      args.window.stats = true;
    } else if (arg == "--levels" && hasValue) {
      auto n = WholeNumber(argv[++i], 1);
      if (!n || *n > 100000) return Usage("--levels wants a whole number from 1 to 100000");
      args.run.levels = static_cast<int>(*n);
    } else if (arg == "--level" && hasValue) {
      auto n = WholeNumber(argv[++i], 1);
      if (!n || *n > 100000) return Usage("--level wants a whole number from 1 to 100000");
      args.window.level = static_cast<int>(*n);
    } else if (arg == "--seed" && hasValue) {
      auto n = WholeNumber(argv[++i], 0);
      if (!n) return Usage("--seed wants a whole number from 0 to 9223372036854775807");
      args.run.seed = static_cast<uint64_t>(*n);
      args.window.seed = args.run.seed;
    } else if (arg == "--frame-step" && hasValue) {
      char* end = nullptr;
      float& step = args.window.frameStep;
      step = std::strtof(argv[++i], &end);
      if (*end != '\0' || !(step >= 0.001f && step <= 0.1f)) return Usage("--frame-step wants seconds from 0.001 to 0.1");
    } else if (arg == "--screenshot" && hasValue) {
      args.window.screenshot = argv[++i];
    } else if (arg == "--scene" && hasValue) {
      args.window.scene = argv[++i];
      if (args.window.scene.empty()) return Usage("--scene wants a scene name");
    } else if (arg == "--seconds" && hasValue) {
      char* end = nullptr;
      float& seconds = args.window.seconds;
      seconds = std::strtof(argv[++i], &end);
      if (*end != '\0' || !(seconds > 0 && seconds <= 600)) return Usage("--seconds wants a number above 0, at most 600");
    } else if (arg == "--size" && hasValue) {
      args.window.size = WindowSize(argv[++i], 270, 8192);
      if (!args.window.size) return Usage("--size wants WIDTHxHEIGHT, each from 270 to 8192, for example 540x960");
    } else if (arg == "--give" && hasValue) {
      if (std::string error = args.stocks.AddGive(argv[++i]); !error.empty()) return Usage(error);
    } else if (arg == "--select" && hasValue) {
      if (std::string error = args.stocks.AddSelect(argv[++i]); !error.empty()) return Usage(error);
    } else if (arg == "--ads" && hasValue) {
      args.window.ads = argv[++i];
      if (args.window.ads != "nofill" && args.window.ads != "fail" && args.window.ads != "silent")
        return Usage("--ads wants nofill, fail or silent");
    } else if (arg == "--data-dir" && hasValue) {
      args.dataDir = std::filesystem::path(argv[++i]);
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      if (!hasValue && TakesValue(arg)) return Usage(arg + " wants a value");
      return Usage("unknown argument \"" + arg + "\"");
    }
  }
  if (args.service != Service::None && gameFlags)
    return Usage("--reminders, --deliver-due and --push take only --data-dir besides");
  if (args.headless && !args.autoplay) return Usage("--headless runs only with --autoplay (nobody is there to play)");
  if (args.run.boosters && !args.autoplay) return Usage("--boosters is for the bot: add --autoplay");
  if (args.run.humanPace && !args.headless) return Usage("--pace is for the bot headless: add --headless --autoplay");
  if (args.headless && (args.window.stats || args.window.size || args.window.level || !args.window.scene.empty() ||
                        !args.window.screenshot.empty() || !args.window.ads.empty() || args.window.frameStep > 0))
    return Usage("--stats, --scene, --level, --size, --screenshot, --ads and --frame-step are for the window, not --headless");
  return kGoOn;
}

int RunInWindow(const std::filesystem::path& dataDir, const WindowArgs& args, bool autoplay, bool boosters) {
#ifdef TOVARIN_HAS_WINDOW
  // The content loads on another thread while the window opens; the interface's art is
  // painted on others once the first picture is up (the first page paints the little it
  // shows itself), so that they do not compete with the start on a busy machine. Where the
  // platform has no threads (the page) both happen in place, as they are needed.
  const tov::Threads threads = tov::WindowThreads();
  scenes::StartLoading(threads);
  sprites::RegisterAll();
  tov::WindowRunOptions run;
  run.host.threads = threads;
  if (threads == tov::Threads::Own) {
    run.host.afterFirstFrame = [] {
      tov::PaintSpriteRecipesAhead(static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 5u)) - 1,
                                   tov::LowerThisThreadPriority);
    };
  }
  run.host.dataDir = dataDir;
  run.host.stats = args.stats;
  run.host.frameStep = args.frameStep;
  if (args.seed) run.host.seed = args.seed;
  // 128 pixels: at 256 the X server was seen to keep the icon property empty.
  run.host.icon = sprites::DrawGameIcon(128);
  if (args.size) std::tie(run.host.width, run.host.height) = *args.size;
  run.host.ads = scenes::ConfiguredStandInAds();
  if (args.ads == "nofill") run.host.ads = run.host.ads.NoFill();
  if (args.ads == "fail") run.host.ads = run.host.ads.FailingShows();
  if (args.ads == "silent") run.host.ads = run.host.ads.Silent();
  // The debug log (and the statistics, which are log lines) go to the terminal.
  tov::Log::SetEcho(true);
  // The bot plays levels, and --level asks for one, so they start in the play scene rather
  // than at the loading scene.
  if (!args.scene.empty()) run.scene = args.scene;
  else run.scene = autoplay || args.level ? std::string(scenes::kGamePlayScene) : scenes::FirstScene();
  run.screenshot = args.screenshot;
  run.seconds = args.seconds;
  if (autoplay) {
    run.onStart = [boosters](tov::WindowHost& host) {
      tov::GameObject* bot = host.engine().activeScene()->CreateObject("Autoplay");
      bot->AddComponent<AutoplayDriver>()->options.useBoosters = boosters;
      host.engine().DontDestroyOnLoad(bot);
    };
  }
  return tov::RunWindow(run, [level = args.level](tov::Engine& engine) {
    std::string error = scenes::RegisterAll(engine);
    // Stored before the first scene is built, so that it opens on that level.
    if (error.empty() && level) GameData::SetLevel(*level - 1);
    return error;
  });
#else
  (void)dataDir, (void)args, (void)autoplay, (void)boosters;
  std::fprintf(stderr,
               "tovarin: this build has no window mode (configured without SDL2 and GLES); run "
               "\"tovarin --headless --autoplay --levels N\" to watch the bot play headless\n");
  return 1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (int code = ParseArgs(argc, argv, args); code != kGoOn) return code;
  std::string error;
  args.run.dataDir = tov::DataFolder::Resolve(args.dataDir, &error);
  if (args.run.dataDir.empty()) {
    std::fprintf(stderr, "tovarin: %s\n", error.c_str());
    return 1;
  }
  switch (args.service) {
    case Service::Reminders: return ListReminders(args.run.dataDir);
    case Service::DeliverDue: return DeliverDueReminders(args.run.dataDir);
    case Service::Push: return DropPushMessage(args.run.dataDir, args.pushFile);
    case Service::None: break;
  }
  if (!args.stocks.Empty()) {
    std::unique_ptr<tov::PrefsStore> store = tov::PrefsStore::OpenInFolder(args.run.dataDir);
    if (std::string problem = args.stocks.CheckAgainst(*store); !problem.empty()) return Usage(problem);
    if (!store->Persistent() || !args.stocks.WriteTo(*store)) {
      std::fprintf(stderr, "tovarin: could not store the --give and --select values in %s\n",
                   args.run.dataDir.generic_string().c_str());
      return 1;
    }
  }
  if (args.headless) return RunHeadlessAutoplay(args.run);
  return RunInWindow(args.run.dataDir, args.window, args.autoplay, args.run.boosters);
}
