// The level tool: its plan is the same for the same seed and keeps the shipped levels
// first, the content loader takes what it writes, the curve has the shape it promises, the
// human-pace proof passes a sample of the shipped levels and refuses, naming the rule and
// why, a level that is lost, too tight or too easy; and a refused level stops the writing.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "assets/content/content.h"
#include "game/progress/booster_table.h"
#include "support/temp_dir.h"
#include "tools/levels/level_curve.h"
#include "tools/levels/level_proof.h"
#include "tools/levels/level_tool.h"

namespace {

using levels::LevelPlan;

const content::Content& Shipped() {
  static const content::Content c = [] {
    auto loaded = content::LoadContent(content::DefaultContentDir(), kBoosterNames);
    EXPECT_TRUE(loaded.Ok()) << loaded.error;
    return loaded.value;
  }();
  return c;
}

std::vector<LevelPlan> Plan(uint64_t seed) { return levels::PlanLevels(levels::InputsFor(Shipped(), 30, seed, 200)); }

std::vector<content::LevelDef> Defs(const std::vector<LevelPlan>& plans) {
  std::vector<content::LevelDef> out;
  for (const auto& p : plans) out.push_back(p.def);
  return out;
}

std::vector<int32_t> Times(const std::vector<LevelPlan>& plans) {
  std::vector<int32_t> out;
  for (const auto& p : plans) out.push_back(p.seconds);
  return out;
}

// A content folder with the shipped catalogue, themes, boosters and config, and these levels.
void WriteContent(const std::filesystem::path& dir, const std::vector<content::LevelDef>& defs, const std::vector<int32_t>& times) {
  for (const char* f : {"objects.json", "themes.json", "boosters.json", "config.json"})
    std::filesystem::copy_file(content::DefaultContentDir() / f, dir / f);
  std::ofstream(dir / "levels.json") << levels::LevelsJson(defs);
  std::ofstream(dir / "time_table.json") << levels::TimeTableJson(times);
}

TEST(LevelToolTest, ThePlanIsTheSameForASeedAndKeepsTheShippedLevelsFirst) {
  const auto a = Plan(1), b = Plan(1), other = Plan(2);
  ASSERT_EQ(a.size(), 200u);
  EXPECT_EQ(levels::LevelsJson(Defs(a)), levels::LevelsJson(Defs(b)));
  EXPECT_EQ(Times(a), Times(b));
  for (size_t i = 0; i < 30; ++i) {
    EXPECT_TRUE(a[i].shipped);
    EXPECT_EQ(a[i].def.kinds, Shipped().levels[i].kinds) << "level " << i + 1;
    EXPECT_EQ(a[i].def.seed, Shipped().levels[i].seed) << "level " << i + 1;
    EXPECT_EQ(a[i].seconds, Shipped().timeTable[i]) << "level " << i + 1;
    EXPECT_EQ(a[i].def.kinds, other[i].def.kinds);
  }
  int differ = 0;
  for (size_t i = 30; i < a.size(); ++i) differ += a[i].def.kinds != other[i].def.kinds ? 1 : 0;
  EXPECT_GT(differ, 150) << "another seed draws other levels";
}

TEST(LevelToolTest, TheContentLoaderTakesWhatTheToolWrites) {
  const auto plans = Plan(5);
  tov::testing::TempDir dir;
  WriteContent(dir.path(), Defs(plans), Times(plans));
  auto loaded = content::LoadContent(dir.path(), kBoosterNames);
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  ASSERT_EQ(loaded.value.levels.size(), 200u);
  for (size_t i = 0; i < plans.size(); ++i) {
    EXPECT_EQ(loaded.value.levels[i].kinds, plans[i].def.kinds);
    EXPECT_EQ(loaded.value.levels[i].theme, plans[i].def.theme);
    EXPECT_EQ(loaded.value.timeTable[i], plans[i].seconds);
  }
  // A theme the content does not have is named with its place.
  auto defs = Defs(plans);
  defs[40].theme = "Moon";
  std::ofstream(dir / "levels.json") << levels::LevelsJson(defs);
  auto bad = content::LoadContent(dir.path(), kBoosterNames);
  EXPECT_NE(bad.error.find("levels[40].theme: unknown theme \"Moon\""), std::string::npos) << bad.error;
}

TEST(LevelToolTest, TheCurveClimbsWithBreathersTightensAndMixesLookAlikes) {
  const auto plans = Plan(1);
  auto perPair = [](const LevelPlan& p) { return static_cast<float>(p.seconds) / static_cast<float>(p.def.pairs); };
  auto meanLookAlikes = [&](size_t from, size_t to) {
    float sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<float>(plans[i].lookAlikes);
    return sum / static_cast<float>(to - from);
  };
  for (size_t i = 30; i < plans.size(); ++i) {
    const LevelPlan& p = plans[i];
    SCOPED_TRACE("level " + std::to_string(p.number));
    EXPECT_EQ(p.breather, p.number % 5 == 0);
    EXPECT_LE(p.def.pairs, static_cast<int>(Shipped().catalogue.kinds.size()));
    EXPECT_NE(p.def.theme, plans[i - 1].def.theme) << "two levels in a row in one theme";
    if (p.breather) {
      EXPECT_LT(p.def.pairs, plans[i - 1].def.pairs);
      EXPECT_GT(perPair(p), perPair(plans[i - 1]) + 1);
      EXPECT_LT(p.lookAlikes, plans[i - 1].lookAlikes);
    } else if (p.number % 5 != 1) {
      EXPECT_GT(p.def.pairs, plans[i - 1].def.pairs) << "pairs climb within five levels";
    }
  }
  EXPECT_GT(perPair(plans[30]) - perPair(plans[198]), 1.2f) << "the time per pair tightens";
  EXPECT_GT(meanLookAlikes(180, 200), meanLookAlikes(30, 50) + 5) << "later levels mix more look-alikes";
}

// Levels as the game ships them, proven at a human pace: the first, a breather, and levels
// from the middle and the end of the curve.
TEST(LevelToolTest, ASampleOfTheShippedLevelsPassesItsProofAtAHumanPace) {
  ASSERT_EQ(Shipped().levels.size(), 200u);
  auto assets = scenes::MakeGamePlayAssets(Shipped());
  for (int number : {1, 35, 96, 154, 199}) {
    SCOPED_TRACE("level " + std::to_string(number));
    const content::LevelDef& level = Shipped().levels[static_cast<size_t>(number - 1)];
    const levels::Proof p = levels::ProveLevel(assets, level, Shipped().timeTable[static_cast<size_t>(number - 1)], level.seed);
    EXPECT_TRUE(p.won);
    EXPECT_EQ(p.refusal, "");
    EXPECT_GE(p.Used(), 0.40f);
    EXPECT_LE(p.Used(), 0.85f);
    EXPECT_GE(p.picks, 2 * level.pairs);
  }
}

// The same heap and the same pace with other limits: the bot needs the same time, so the
// limit alone decides which rule the level fails.
TEST(LevelToolTest, TheProofRefusesALevelLostTooTightOrTooEasyAndSaysWhy) {
  auto assets = scenes::MakeGamePlayAssets(Shipped());
  const content::LevelDef& level = Shipped().levels[0];
  const levels::Proof base = levels::ProveLevel(assets, level, 60, 3);
  ASSERT_EQ(base.refusal, "");
  const int needs = static_cast<int>(std::ceil(base.secondsUsed));
  struct Case {
    int seconds;
    const char* refusal;
  };
  const Case cases[] = {
      {needs / 2, "lost: the human-pace bot matched "},
      {needs + 2, "too tight: the human-pace bot won with "},
      {needs * 3, "too easy: the human-pace bot won using "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.seconds) + " s");
    const levels::Proof p = levels::ProveLevel(assets, level, c.seconds, 3);
    EXPECT_EQ(p.refusal.rfind(c.refusal, 0), 0u) << p.refusal;
    EXPECT_NE(p.refusal.find(std::to_string(c.seconds) + " s"), std::string::npos) << p.refusal;
  }
}

// A level that fails its proof stops the tool: it names the level and the rule, exits 1,
// and leaves the files it would have written alone.
TEST(LevelToolTest, ARefusedLevelIsNamedAndNothingIsWritten) {
  tov::testing::TempDir in, out;
  std::vector<content::LevelDef> defs(Shipped().levels.begin(), Shipped().levels.begin() + 2);
  WriteContent(in.path(), defs, {60, 6});
  std::ostringstream report, log;
  const int status = levels::RunLevelTool({.count = 3, .keep = 2, .contentDir = in.path(), .outDir = out.path()}, report, log);
  EXPECT_EQ(status, 1);
  EXPECT_NE(log.str().find("level 2 (7 pairs, seed 1013904323): refused, lost: "), std::string::npos) << log.str();
  EXPECT_NE(log.str().find("nothing written"), std::string::npos) << log.str();
  EXPECT_FALSE(std::filesystem::exists(out / "levels.json"));
  EXPECT_FALSE(std::filesystem::exists(out / "time_table.json"));
  // Each level proven has its line, the refused one with its figures.
  EXPECT_NE(report.str().find("{\"level\":2,\"pairs\":7,\"seconds\":6,"), std::string::npos) << report.str();
}

}  // namespace
