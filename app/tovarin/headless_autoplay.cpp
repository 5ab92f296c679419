/*
 * Plays levels with the bot on a host without a window, as fast as the frames compute, and prints
 * one JSON line per finished level. RunHeadlessAutoplay builds the host, registers the scenes,
 * loads the play scene and then loops: the bot observes, an ended level is printed, the bot
 * prepares, and the host runs one timed frame. One LevelRun collects the measurements of the
 * current level and is replaced when the bot counts a new start.
 */
#include "app/tovarin/headless_autoplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "game/play/game_manager.h"
#include "game/progress/game_data.h"
#include "platform/analytics/desktop_analytics.h"
#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/messaging/desktop_messaging.h"
#include "platform/notifications/desktop_notifications.h"
#include "platform/prefs/prefs.h"
#include "scenes/game_play/game_play_scene.h"
#include "scenes/registry.h"
#include "tools/autoplay/autoplay_bot.h"

namespace {

using Clock = std::chrono::steady_clock;

// A level that has not ended after this many frames is stuck (the longest shipped limit
// is five minutes, 18000 frames; a continue could add a minute or two).
constexpr int kMaxFramesPerLevel = 60 * 60 * 15;

// Holds two clocks that must not be mixed: startTime is in game seconds, comparable with
// engine.gameTime(), while frameUs holds the real microseconds each frame took.
struct LevelRun {
  int level = 0;
  int frames = 0;
  double startTime = 0;
  std::vector<double> frameUs;
};

void PrintLine(const LevelRun& run, const AutoplayBot& bot, double endTime) {
  const GameManager* gm = GameManager::instance.get();
  // Clamped at zero, so a clock that ran past its end is not printed as negative; without a game
  // manager the line also says 0.
  const double left = gm ? std::max(0.0f, gm->countdown.timeRemaining) : 0.0;
  char clock[48];
  if (gm && gm->relaxed.relaxedLevel) std::snprintf(clock, sizeof clock, "\"relaxed\":true");
  else std::snprintf(clock, sizeof clock, "\"time_left\":%.2f", left);
  std::vector<double> us = run.frameUs;
  double mean = 0, p99 = 0;
  if (!us.empty()) {
    for (double v : us) mean += v;
    mean /= static_cast<double>(us.size());
    std::sort(us.begin(), us.end());
    // Nearest rank: with 1290 samples, 0.99 * 1289 + 0.5 is 1276.61, so index 1276 of the sorted
    // times is taken. With 10 samples it is index 9, the slowest frame.
    p99 = us[std::min(us.size() - 1, static_cast<size_t>(0.99 * static_cast<double>(us.size() - 1) + 0.5))];
  }
  std::printf("{\"level\":%d,\"result\":\"%s\",\"seconds\":%.2f,\"matches\":%d,\"frames\":%d,\"mean_us\":%.1f,\"p99_us\":%.1f,%s}\n",
              run.level, AutoplayResultName(bot.result()), endTime - run.startTime, bot.matches(), run.frames, mean, p99, clock);
  std::fflush(stdout);
}

}  // namespace

int RunHeadlessAutoplay(const HeadlessAutoplayOptions& options) {
  // The data folder's reminder schedule (shown to nobody) and push inbox, as the game in a
  // window has them: a run re-arms the week and takes the messages dropped in meanwhile.
  const bool onDisk = !options.dataDir.empty();
  auto schedule = onDisk ? std::make_shared<tov::DesktopNotificationBackend>(tov::DesktopNotificationOptions{
                               .dataFolder = options.dataDir, .presenter = nullptr, .threads = tov::Threads::None})
                         : nullptr;
  tov::HeadlessHost host({.dataDir = options.dataDir,
                          .seed = options.seed,
                          .analyticsOut = tov::DesktopAnalyticsBackend::InDataFolder(options.dataDir),
                          .notificationsOut = schedule,
                          .messaging = onDisk ? std::make_shared<tov::DesktopMessagingBackend>(options.dataDir) : nullptr});
  tov::Engine& engine = host.engine();
  // The debug log goes to stderr, beside the level lines on stdout.
  tov::Log::SetEcho(true);
  if (std::string error = scenes::RegisterAll(engine); !error.empty()) {
    std::fprintf(stderr, "tovarin: %s\n", error.c_str());
    return 2;
  }
  engine.LoadSceneNow(scenes::kGamePlayScene);

  AutoplayOptions botOptions{.clickNextAfterWin = true, .retryAfterLoss = true, .useBoosters = options.boosters};
  if (options.humanPace) botOptions.humanPace = HumanPace{.seed = options.seed};
  AutoplayBot bot(engine, botOptions);
  LevelRun run;
  int done = 0, lost = 0, seenLevels = 0;
  bool reported = false;
  while (done < options.levels) {
    bot.Observe();
    // Compares the count of starts and not the level number, since a level retried after a loss
    // keeps its number.
    if (bot.levelsStarted() != seenLevels) {
      seenLevels = bot.levelsStarted();
      // The fields not named here fall back to their defaults, which empties the frame times and
      // zeroes the frame count.
      run = LevelRun{.level = GameData::GetLevel(), .startTime = bot.levelStartTime()};
      reported = false;
      tov::Log::Drain();  // echoed already; keep it from growing
    }
    bool ended = bot.result() == AutoplayResult::Won || bot.result() == AutoplayResult::Lost;
    // The result can stay Won or Lost for several frames, until the next level starts; `reported`
    // keeps the level from being printed and counted again in each of them.
    if (ended && !reported) {
      PrintLine(run, bot, engine.gameTime());
      reported = true;
      ++done;
      lost += bot.result() == AutoplayResult::Lost ? 1 : 0;
      if (done == options.levels) break;
    }
    // Checked after the end of a level is handled, so a level that ends on its last allowed frame
    // still counts. Giving up returns 1 even if the levels before were won.
    if (bot.result() == AutoplayResult::NoLevel || run.frames > kMaxFramesPerLevel) {
      std::fprintf(stderr, "tovarin: level %d did not end after %d frames\n", run.level, run.frames);
      return 1;
    }
    if (std::string problem = tov::Prefs::TakeSaveProblem(); !problem.empty())
      std::fprintf(stderr, "tovarin: progress cannot be saved: %s\n", problem.c_str());
    bot.BeforeFrame();
    // Only the host's frame is inside the measurement; the bot's Observe and BeforeFrame calls
    // stay out of it.
    auto t0 = Clock::now();
    host.Frame();
    double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    // Frames between a level's end and the next start still run but are not recorded, so they do
    // not distort the mean and p99.
    if (!reported) {
      run.frameUs.push_back(us);
      ++run.frames;
    }
  }
  return lost == 0 ? 0 : 1;
}
