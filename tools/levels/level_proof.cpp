/*
 * Plays one level in a headless game with a human-paced bot and turns the outcome into a verdict.
 * ProveLevel builds a play scene whose content is that one level, lets the bot and the host take
 * turns until the level ends or the frame cap is reached, and fills a Proof. Judge then reads its
 * numbers and words the refusal.
 */
#include "tools/levels/level_proof.h"

#include <cmath>
#include <cstdio>

#include "assets/sprites/sprites.h"
#include "game/play/game_manager.h"
#include "game/progress/game_data.h"
#include "platform/host/headless_host.h"
#include "scenes/game_play/game_play_scene.h"
#include "tools/autoplay/autoplay_bot.h"

namespace levels {
namespace {

// Past its limit a level has ended one way or the other; this is a guard against a hang.
constexpr float kGraceSeconds = 30.0f;

std::string Percent(float share) { return std::to_string(static_cast<int>(std::lround(share * 100))) + "%"; }

std::string Seconds(float s) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f s", s);
  return buffer;
}

// The first broken rule gives the text; an empty one means passed. With the default rules and a
// limit of 280 s, a win must use about 112 to 238 s.
std::string Judge(const Proof& p, const ProofRules& rules) {
  const std::string limit = std::to_string(p.seconds) + " s";
  if (!p.won)
    return "lost: the human-pace bot matched " + std::to_string(p.matches) + " of " + std::to_string(p.pairs) +
           " pairs before its " + limit + " ran out";
  const float left = 1 - p.Used();
  if (left < rules.minLeft)
    return "too tight: the human-pace bot won with " + Seconds(static_cast<float>(p.seconds) - p.secondsUsed) + " of " + limit +
           " left (" + Percent(left) + "), less than " + Percent(rules.minLeft);
  if (p.Used() < rules.minUsed)
    return "too easy: the human-pace bot won using " + Seconds(p.secondsUsed) + " of " + limit + " (" + Percent(p.Used()) +
           "), less than " + Percent(rules.minUsed);
  return {};
}

}  // namespace

Proof ProveLevel(const std::shared_ptr<const scenes::GamePlayAssets>& assets, const content::LevelDef& level, int seconds,
                 uint64_t seed, const ProofRules& rules) {
  // A copy, because the caller's assets are shared and const while the level lists are replaced
  // here; index 0 is then the level under test.
  auto one = std::make_shared<scenes::GamePlayAssets>(*assets);
  one->levels = {level};
  one->timeTable = {seconds};
  tov::HeadlessHost host({.seed = seed});
  sprites::RegisterAll();
  host.engine().RegisterScene(scenes::kGamePlayScene, [one](tov::Scene& s) { scenes::BuildGamePlay(s, *one); });
  GameData::SetLevel(0);
  host.engine().LoadSceneNow(scenes::kGamePlayScene);

  AutoplayBot bot(host.engine(), {.humanPace = HumanPace{.seed = seed}});
  // Reaching the cap leaves the result at Playing, which counts as not won.
  const int cap = tov::HeadlessHost::FramesFor(static_cast<float>(seconds) + kGraceSeconds, host.frameTime());
  bot.Observe();
  for (int f = 0; f < cap && bot.result() == AutoplayResult::Playing; ++f) {
    bot.BeforeFrame();
    host.Frame();
    bot.Observe();
  }
  Proof p{.won = bot.result() == AutoplayResult::Won, .seconds = seconds, .pairs = level.pairs, .matches = bot.matches(),
          .picks = bot.picks(), .misses = bot.misses()};
  const GameManager* gm = GameManager::instance.get();
  // Without a manager the whole limit counts as used; a timer below zero is held at zero, so the
  // time used does not exceed the limit.
  p.secondsUsed = gm ? static_cast<float>(seconds) - std::max(0.0f, gm->countdown.timeRemaining) : static_cast<float>(seconds);
  p.refusal = Judge(p, rules);
  return p;
}

}  // namespace levels
