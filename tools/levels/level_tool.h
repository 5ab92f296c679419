#pragma once
// The level tool: draws levels from the catalogue on the curve (level_curve.h) with a seed,
// proves each at a human pace (level_proof.h) and writes them into the content folder's
// levels.json and time_table.json, the first `keep` levels as the content has them. A
// level that fails its proof is refused with the rule it fails and why; the tool then
// tries another heap for it, and when every try fails it writes nothing at all.
//
// One line per level goes to `report` (JSON, the figures docs/level-curve.svg is drawn from):
//   {"level":31,"pairs":40,"seconds":295,"secondsPerPair":7.38,"lookAlikes":6,"theme":"Ocean",
//    "breather":false,"shipped":false,"won":true,"used":0.55,"picks":88,"misses":9,"tries":1}
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "assets/content/content.h"
#include "tools/levels/level_curve.h"

namespace levels {

struct ToolOptions {
  uint64_t seed = 1;
  int count = 200;
  int keep = 30;
  /// Read from here (objects.json, themes.json, the kept levels and times).
  std::filesystem::path contentDir;
  /// levels.json and time_table.json go here; empty: nothing is written.
  std::filesystem::path outDir;
  /// Heaps tried per level before the tool gives up on it.
  int tries = 3;
  /// Proves only the levels the content already has (no drawing, no writing).
  bool checkOnly = false;
  /// Levels proven, 1 the first (checkOnly; 0 and 0: all).
  int first = 0, last = 0;
  /// Leaves the proofs out and writes nothing (the plan only).
  bool unproven = false;
  /// Lists each kind's look-alikes instead.
  bool lookAlikes = false;
};

/// The curve's inputs from loaded content: its first `keep` levels and times kept, its
/// kinds with their look-alikes, its themes.
CurveInputs InputsFor(const content::Content& content, int keep, uint64_t seed, int count);

/// Exit status: 0 when every level passed (and the files were written), 1 when a level was
/// refused, 2 for content that does not load. Progress and refusals go to `log`.
int RunLevelTool(const ToolOptions& options, std::ostream& report, std::ostream& log);

/// levels.json's text for `levels`, one level a line.
std::string LevelsJson(const std::vector<content::LevelDef>& levels);
/// time_table.json's text.
std::string TimeTableJson(const std::vector<int32_t>& seconds);

}  // namespace levels
