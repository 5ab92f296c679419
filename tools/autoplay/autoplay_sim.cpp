/*
 * Plays the host's live level for one scenario command and answers with what that run achieved.
 * Arguments are checked first, then each round feeds the pointer, runs a frame and observes the
 * level, until enough pairs are gone, the level is no longer being played or the frame cap is
 * reached. The bot lives for one command, so its phase and counters start afresh each time.
 */
#include "tools/autoplay/autoplay_sim.h"

#include <algorithm>

#include "game/play/game_manager.h"
#include "platform/inspect/inspector.h"
#include "platform/runner/sim_command.h"
#include "platform/runner/sim_protocol.h"
#include "tools/autoplay/autoplay_bot.h"

namespace {

constexpr int64_t kDefaultFrames = 36'000;
constexpr int64_t kMaxCount = 1'000'000;

tov::SimJson Serve(tov::HeadlessHost& host, const tov::SimSession::Command& cmd) {
  const int64_t wanted = cmd.OptInteger("matches", 1, kMaxCount).value_or(kMaxCount);
  // The bot stops at the end of the level anyway; at a high time scale the work bound comes first.
  const int64_t cap = std::min(cmd.OptInteger("frames", 1, kMaxCount).value_or(kDefaultFrames),
                               tov::FramesWithinWork(host, host.frameTime()));
  const nlohmann::json* boosters = cmd.Find("boosters");
  if (boosters && !boosters->is_boolean()) cmd.BadArgument("boosters", "true or false");
  const nlohmann::json* pace = cmd.Find("pace");
  if (pace && (!pace->is_string() || pace->get<std::string>() != "human")) cmd.BadArgument("pace", "\"human\"");
  if (!GameManager::instance) cmd.Fail("no level is being played (load \"GamePlay\" first)");

  AutoplayOptions options{.useBoosters = boosters && boosters->get<bool>()};
  if (pace) options.humanPace = HumanPace{.seed = static_cast<uint64_t>(host.engine().frameCount()) + 1};
  AutoplayBot bot(host.engine(), options);
  // The bot starts out with the result NoLevel, which done() takes as finished, so without this
  // first look the loop would not run at all.
  bot.Observe();
  const int before = bot.matches();
  int64_t frames = 0;
  auto done = [&] { return bot.result() != AutoplayResult::Playing || bot.matches() - before >= wanted; };
  while (!done() && frames < cap) {
    bot.BeforeFrame();
    host.Frame();
    ++frames;
    bot.Observe();
  }
  // The frame or match limit can stop the run in mid-drag; the release takes effect on the next
  // frame, which this command does not run.
  bot.ReleasePointer();

  tov::SimJson answer{{"ok", true}};
  answer["result"] = AutoplayResultName(bot.result());
  answer["matches"] = bot.matches() - before;
  answer["frames"] = frames;
  answer["time"] = tov::TidyNumber(host.engine().gameTime());
  return answer;
}

}  // namespace

void AddAutoplayOp(tov::SimSession& session) { session.AddOp("autoplay", Serve); }
