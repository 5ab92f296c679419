#pragma once
// Proves a level playable at a player's pace: a fresh headless game plays it once with the
// bot at a human pace (autoplay_bot.h, HumanPace), and the level passes when the bot wins
// it with at least `minLeft` of its time to spare while using at least `minUsed` of it (a
// level that leaves most of its time unused asks nothing of the player).
#include <cstdint>
#include <memory>
#include <string>

#include "assets/content/content.h"
#include "scenes/shared/assets.h"

namespace levels {

struct ProofRules {
  float minLeft = 0.15f;
  float minUsed = 0.40f;
};

struct Proof {
  bool won = false;
  int seconds = 0;          ///< the level's limit
  float secondsUsed = 0;    ///< of the limit, when the level ended
  int pairs = 0;
  int matches = 0;
  int picks = 0;
  int misses = 0;
  /// Empty when the level passes; else which rule it fails and why.
  std::string refusal;

  float Used() const { return seconds > 0 ? secondsUsed / static_cast<float>(seconds) : 1.0f; }
};

/// Plays `level` with a limit of `seconds` on the play scene built from `assets` (its
/// meshes and sounds; its levels are replaced by this one), the bot's pace drawn from `seed`.
Proof ProveLevel(const std::shared_ptr<const scenes::GamePlayAssets>& assets, const content::LevelDef& level, int seconds,
                 uint64_t seed, const ProofRules& rules = {});

}  // namespace levels
