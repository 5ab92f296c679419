/*
 * Runs the level tool from loaded content to written files. RunLevelTool loads the content, has
 * InputsFor and PlanLevels make the plan, proves the levels in range one by one and reseeds a
 * drawn level that is refused. Report lines go out as the proofs finish, while refusals and
 * messages go to the log. Files are written after the last proof, and a single refused level ends
 * the run before that.
 */
#include "tools/levels/level_tool.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/progress/booster_table.h"
#include "platform/core/log.h"
#include "tools/levels/kind_likeness.h"
#include "tools/levels/level_curve.h"
#include "tools/levels/level_proof.h"

namespace levels {
namespace {

std::string Quoted(const std::string& s) { return nlohmann::json(s).dump(); }

// A null proof leaves out the fields a proof would supply. The ratio is rounded to two decimals,
// so 280 s for 38 pairs reads 7.37.
std::string ReportLine(const LevelPlan& plan, const Proof* proof, int tries) {
  char buffer[96];
  std::ostringstream line;
  line << "{\"level\":" << plan.number << ",\"pairs\":" << plan.def.pairs << ",\"seconds\":" << plan.seconds;
  std::snprintf(buffer, sizeof buffer, ",\"secondsPerPair\":%.2f", static_cast<double>(plan.seconds) / plan.def.pairs);
  line << buffer << ",\"lookAlikes\":" << plan.lookAlikes << ",\"theme\":" << Quoted(plan.def.theme)
       << ",\"breather\":" << (plan.breather ? "true" : "false") << ",\"shipped\":" << (plan.shipped ? "true" : "false");
  if (proof) {
    std::snprintf(buffer, sizeof buffer, ",\"used\":%.3f", static_cast<double>(proof->Used()));
    line << ",\"won\":" << (proof->won ? "true" : "false") << buffer << ",\"picks\":" << proof->picks
         << ",\"misses\":" << proof->misses << ",\"tries\":" << tries;
  }
  line << "}";
  return line.str();
}

bool WriteFile(const std::filesystem::path& path, const std::string& text, std::ostream& log) {
  // The text goes to a neighbouring file first and takes the real name once it is complete, so a
  // failed write leaves the old file as it was.
  const std::filesystem::path temp = path.string() + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      log << "tovarin-levels: cannot write " << temp.generic_string() << "\n";
      return false;
    }
  }
  // The block above has closed the stream by now, so the rename moves a finished file.
  std::error_code error;
  std::filesystem::rename(temp, path, error);
  if (error) log << "tovarin-levels: cannot replace " << path.generic_string() << ": " << error.message() << "\n";
  return !error;
}

}  // namespace

std::string LevelsJson(const std::vector<content::LevelDef>& levels) {
  std::ostringstream out;
  out << "{\n  \"levels\": [\n";
  for (size_t i = 0; i < levels.size(); ++i) {
    const content::LevelDef& l = levels[i];
    out << "    {\"pairs\": " << l.pairs << ", \"seed\": " << l.seed << ", \"kinds\": [";
    for (size_t k = 0; k < l.kinds.size(); ++k) out << (k ? ", " : "") << Quoted(l.kinds[k]);
    out << "]";
    if (!l.theme.empty()) out << ", \"theme\": " << Quoted(l.theme);
    out << "}" << (i + 1 < levels.size() ? "," : "") << "\n";
  }
  out << "  ]\n}\n";
  return out.str();
}

std::string TimeTableJson(const std::vector<int32_t>& seconds) {
  std::ostringstream out;
  out << "{\n  \"LevelFinishTime\": [";
  for (size_t i = 0; i < seconds.size(); ++i) out << (i ? ", " : "") << seconds[i];
  out << "]\n}\n";
  return out.str();
}

CurveInputs InputsFor(const content::Content& c, int keep, uint64_t seed, int count) {
  CurveInputs in{.seed = seed, .count = count};
  // A level needs its time, so the shorter list bounds what is kept; a negative keep counts as 0.
  const size_t kept = std::min({c.levels.size(), c.timeTable.size(), static_cast<size_t>(std::max(0, keep))});
  in.kept.assign(c.levels.begin(), c.levels.begin() + static_cast<std::ptrdiff_t>(kept));
  in.keptSeconds.assign(c.timeTable.begin(), c.timeTable.begin() + static_cast<std::ptrdiff_t>(kept));
  const std::vector<KindLook> looks = LookOfKinds(c.catalogue);
  for (const auto& look : looks) in.kinds.push_back(look.name);
  // Built from the same looks as the names above, so an index means the same kind in both lists;
  // DrawKinds relies on that.
  in.lookAlikes = LookAlikes(looks);
  for (const auto& t : c.themes) in.themes.push_back(t.name);
  return in;
}

int RunLevelTool(const ToolOptions& o, std::ostream& report, std::ostream& log) {
  content::Result<content::Content> c = content::LoadContent(o.contentDir, kBoosterNames);
  if (!c) {
    log << "tovarin-levels: " << c.error << "\n";
    return 2;
  }
  const std::vector<KindLook> looks = LookOfKinds(c.value.catalogue);
  if (o.lookAlikes) {
    const auto alike = LookAlikes(looks);
    for (size_t k = 0; k < looks.size(); ++k) {
      report << looks[k].name << ":";
      for (int other : alike[k]) report << " " << looks[static_cast<size_t>(other)].name;
      report << "\n";
    }
    return 0;
  }
  // A check plans as many levels as the content has and asks to keep that many, so levels that
  // have a time come through unchanged.
  const int count = o.checkOnly ? static_cast<int>(c.value.levels.size()) : o.count;
  const CurveInputs in = InputsFor(c.value, o.checkOnly ? count : o.keep, o.seed, count);
  std::vector<LevelPlan> plans = PlanLevels(in);

  std::shared_ptr<const scenes::GamePlayAssets> assets;
  // Building assets is skipped when nothing will be proven; the pointer stays null and the loop
  // below does not reach ProveLevel.
  if (!o.unproven) assets = scenes::MakeGamePlayAssets(c.value);
  // The game's own log would fill the terminal with every level's start.
  tov::Log::SetEcho(false);
  int refused = 0;
  for (LevelPlan& plan : plans) {
    // Zero leaves that end of the range open. A level outside it is neither proven nor reported,
    // but stays in the plan.
    const bool inRange = (o.first == 0 || plan.number >= o.first) && (o.last == 0 || plan.number <= o.last);
    if (o.unproven || !inRange) {
      if (inRange) report << ReportLine(plan, nullptr, 0) << "\n";
      continue;
    }
    Proof proof;
    int tries = 0;
    for (;;) {
      ++tries;
      // The level's own seed also drives the host and the bot's pace, so a new heap is played at a
      // newly drawn pace.
      proof = ProveLevel(assets, plan.def, plan.seconds, plan.def.seed);
      tov::Log::Clear();
      if (proof.refusal.empty()) break;
      log << "level " << plan.number << " (" << plan.def.pairs << " pairs, seed " << plan.def.seed << "): refused, "
          << proof.refusal << "\n";
      // A shipped level keeps its heap: it passes as it is or not at all.
      if (plan.shipped || tries >= o.tries) break;
      // With three tries a drawn level is proven with its planned seed, then with attempts 1 and
      // 2.
      Reseed(plan, o.seed, tries);
    }
    // The flush shows each result before the next proof starts.
    report << ReportLine(plan, &proof, tries) << std::endl;
    if (!proof.refusal.empty()) ++refused;
  }
  if (refused > 0) {
    log << "tovarin-levels: " << refused << " level" << (refused == 1 ? "" : "s") << " refused"
        << (o.checkOnly || o.outDir.empty() ? "" : "; nothing written") << "\n";
    return 1;
  }
  if (o.checkOnly || o.outDir.empty()) return 0;
  std::vector<content::LevelDef> defs;
  std::vector<int32_t> seconds;
  for (const LevelPlan& p : plans) {
    defs.push_back(p.def);
    seconds.push_back(p.seconds);
  }
  // The time table is not attempted once levels.json has failed.
  if (!WriteFile(o.outDir / "levels.json", LevelsJson(defs), log) || !WriteFile(o.outDir / "time_table.json", TimeTableJson(seconds), log))
    return 1;
  log << "tovarin-levels: " << defs.size() << " levels written to " << o.outDir.generic_string() << "\n";
  return 0;
}

}  // namespace levels
