/*
 * Runs the monkey for one scenario command and turns its report into the JSON answer. Serve reads
 * the optional arguments into MonkeyOptions, hands them with the session's host to RunMonkey, and
 * copies the counts and breaks out once the run returns. AddMonkeyOp registers Serve under the
 * op's name, so it has to be called on a session before a scenario can use the op.
 */
#include "tools/monkey/monkey_sim.h"

#include "platform/inspect/inspector.h"
#include "platform/runner/sim_command.h"
#include "platform/runner/sim_protocol.h"
#include "tools/monkey/monkey.h"

namespace {

constexpr int64_t kMaxSeed = 1'000'000'000;

tov::SimJson Serve(tov::HeadlessHost& host, const tov::SimSession::Command& cmd) {
  MonkeyOptions options;
  options.seed = static_cast<uint64_t>(cmd.OptInteger("seed", 0, kMaxSeed).value_or(1));
  if (auto seconds = cmd.OptNumber("seconds")) {
    // Written as a negated range so that NaN, which fails both comparisons, is rejected along with
    // 0 and negatives.
    if (!(*seconds > 0 && *seconds <= tov::kMaxGameSecondsPerCommand))
      cmd.BadArgument("seconds", "seconds of play above 0, at most " + std::to_string(static_cast<int>(tov::kMaxGameSecondsPerCommand)));
    options.seconds = *seconds;
  }
  // Left out, it keeps the default already in MonkeyOptions.
  options.maxBreaks = static_cast<int>(cmd.OptInteger("maxBreaks", 1, 1000).value_or(options.maxBreaks));

  MonkeyReport report = RunMonkey(host, options);
  tov::SimJson answer{{"ok", true}};
  answer["steps"] = report.steps;
  answer["seconds"] = tov::TidyNumber(report.seconds);
  answer["rescues"] = report.rescues;
  answer["videos"] = report.videos;
  answer["ledgerLines"] = report.ledgerLines;
  answer["levelsStarted"] = report.levelsStarted;
  tov::SimJson breaks = tov::SimJson::array();
  for (const MonkeyBreak& b : report.breaks)
    breaks.push_back({{"at", tov::TidyNumber(b.at)}, {"step", b.step}, {"what", b.what}, {"where", b.where}});
  answer["breaks"] = std::move(breaks);
  return answer;
}

}  // namespace

void AddMonkeyOp(tov::SimSession& session) { session.AddOp("monkey", Serve); }
