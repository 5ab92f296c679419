#pragma once
// The curve the level tool draws levels from. Level numbers count from 1 as the player
// sees them; the levels the game already ships keep their place at the start and the curve
// carries on after them:
//   - pairs rise within every five levels, and the fifth is a breather (fewer pairs, more
//     time, no look-alikes); the catalogue's kinds bound the pairs, one pair per kind;
//   - the time per pair tightens from level to level;
//   - a growing share of a level's kinds come in groups that look alike (kind_likeness.h);
//   - no two levels in a row share a theme.
// Everything is drawn from the tool's seed and the level's number, so a level comes out the
// same whatever happens to the levels around it.
#include <cstdint>
#include <string>
#include <vector>

#include "assets/content/content.h"

namespace levels {

struct LevelPlan {
  int number = 0;  ///< 1 the first
  content::LevelDef def;
  int seconds = 0;
  bool breather = false;
  /// Kept as the game shipped it.
  bool shipped = false;
  /// Pairs of kinds in the level that look alike.
  int lookAlikes = 0;
};

struct CurveInputs {
  /// The levels and times kept at the start (the first `keep` of the content).
  std::vector<content::LevelDef> kept;
  std::vector<int32_t> keptSeconds;
  std::vector<std::string> kinds;              ///< catalogue order
  std::vector<std::vector<int>> lookAlikes;    ///< per kind, closest first
  std::vector<std::string> themes;
  uint64_t seed = 1;
  int count = 200;
};

bool IsBreather(int number);
/// Pairs of level `number` on the curve (one more than the last kept level and on).
int CurvePairs(int number, int firstNumber, int lastNumber, int maxPairs);
float CurveSecondsPerPair(int number, int firstNumber, int lastNumber);
/// The share of kinds that come in look-alike groups.
float CurveLookAlikeShare(int number, int firstNumber, int lastNumber);

/// Every level from 1 to inputs.count: the kept ones, then the curve's.
std::vector<LevelPlan> PlanLevels(const CurveInputs& inputs);

/// Another heap for a planned level (attempt 1, 2, ...): the same kinds and time, a new seed.
void Reseed(LevelPlan& plan, uint64_t toolSeed, int attempt);

/// Pairs of kinds among `kinds` that look alike.
int CountLookAlikes(const std::vector<std::string>& kinds, const CurveInputs& inputs);

}  // namespace levels
