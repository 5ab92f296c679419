#include "tools/autoplay/autoplay_sim.h"

#include <cmath>
#include <string>

#include "game/play/game_manager.h"
#include "platform/host/inspector.h"
#include "platform/host/sim_protocol.h"
#include "tools/autoplay/autoplay_bot.h"

namespace {

constexpr int64_t kDefaultFrames = 36'000;
constexpr int64_t kMaxCount = 1'000'000;

tov::SimJson Fail(const std::string& message) { return tov::SimJson{{"ok", false}, {"error", "autoplay: " + message}}; }

// A whole number from 1 to kMaxCount under `key`, the fallback when absent, or -1 when bad.
int64_t Count(const nlohmann::json& cmd, const char* key, int64_t fallback) {
  auto it = cmd.find(key);
  if (it == cmd.end()) return fallback;
  if (!it->is_number()) return -1;
  double d = it->get<double>();
  if (!std::isfinite(d) || d != std::floor(d) || d < 1 || d > static_cast<double>(kMaxCount)) return -1;
  return static_cast<int64_t>(d);
}

tov::SimJson Serve(tov::HeadlessHost& host, const nlohmann::json& cmd) {
  const int64_t wanted = Count(cmd, "matches", kMaxCount);
  const int64_t cap = Count(cmd, "frames", kDefaultFrames);
  if (wanted < 0) return Fail("\"matches\" must be a whole number from 1 to " + std::to_string(kMaxCount));
  if (cap < 0) return Fail("\"frames\" must be a whole number from 1 to " + std::to_string(kMaxCount));
  if (!GameManager::instance) return Fail("no level is being played (load \"GamePlay\" first)");

  AutoplayBot bot(host.engine());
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
  bot.ReleasePointer();

  tov::SimJson answer{{"ok", true}};
  answer["result"] = AutoplayResultName(bot.result());
  answer["matches"] = bot.matches() - before;
  answer["frames"] = frames;
  answer["time"] = tov::TidyNumber(host.engine().gameTime());
  return answer;
}

}  // namespace

void InstallSimAutoplay() { tov::SimExtensions::autoplay = Serve; }
