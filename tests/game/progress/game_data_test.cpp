// The progress store: stored keys and types, the level-progress bar rule, and the reward
// kind that lives for one run only.
#include "game/progress/game_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "platform/prefs/prefs.h"
#include "support/temp_dir.h"

namespace {

using tov::Prefs;
using tov::PrefsStore;

// Checks the static accessors against the raw preference store beneath them, writing through one
// side and reading through the other. The store is global, so it is uninstalled before and after
// each test; this drops its values and keeps tests from seeing each other's. Only the test of the
// next run installs a store backed by a file.
class GameDataTest : public ::testing::Test {
 protected:
  GameDataTest() { Prefs::Uninstall(); }
  ~GameDataTest() override { Prefs::Uninstall(); }
};

// The level controller's next-level action: bar first, then the level, wrapping after the
// last template.
void NextLevel(int levelCount) {
  // The bar has to come before the level: at level 0 the read gives 0.12 whatever is stored, so
  // the first step stores 0.144. Raising the level first would skip that restart.
  GameData::SetPercentageLevel(GameData::GetPercentageLevel() + 0.024f);
  int next = GameData::GetLevel() + 1;
  // With five templates, level 4 gives next = 5, which wraps to 0.
  GameData::SetLevel(next >= levelCount ? 0 : next);
}

// No other test writes RewardType, so this sees what a new run starts with.
TEST(GameDataRunTest, RewardTypeStartsEmptyAndIsNeverStored) {
  // This test runs without the fixture, so it clears the store itself.
  Prefs::Uninstall();
  EXPECT_EQ(GameData::RewardType, "");
  GameData::RewardType = "Spin";
  EXPECT_TRUE(Prefs::All().empty());
  // The field is static and outlives the test, so it is put back to empty.
  GameData::RewardType.clear();
}

TEST_F(GameDataTest, FreshInstallReadsDefaultsAndWritesNothing) {
  EXPECT_EQ(GameData::GetLevel(), 0);
  EXPECT_EQ(GameData::GetSound(), 0);  // sound on
  EXPECT_EQ(GameData::GetDate(), "");
  EXPECT_EQ(GameData::GetDate2(), "");
  EXPECT_EQ(GameData::GetMagnets(), 0);
  EXPECT_EQ(GameData::GetExtraTime(), 0);
  EXPECT_EQ(GameData::GetHind(), 0);
  EXPECT_EQ(GameData::GetFreezTime(), 0);
  EXPECT_EQ(GameData::Get_Is_MagnetSelected(), 0);
  EXPECT_EQ(GameData::Get_Is_ExtraTimeSelected(), 0);
  EXPECT_EQ(GameData::GetCoins(), 0);
  // The bar is left out of the reads above because reading it at level 0 writes 0.12 to the store.
  EXPECT_TRUE(Prefs::All().empty());
}

struct IntKey {
  const char* key;
  std::function<void(int)> set;
  std::function<int()> get;
};

// The keys are what players' devices already hold, so each accessor must use its own.
TEST_F(GameDataTest, IntegersUseTheirStoredKeys) {
  const IntKey keys[] = {
      {"Level", GameData::SetLevel, GameData::GetLevel},
      {"music", GameData::SetSound, GameData::GetSound},
      {"magnets", GameData::SetMagnets, GameData::GetMagnets},
      {"ExtraTime", GameData::SetExtraTime, GameData::GetExtraTime},
      {"Hind", GameData::SetHind, GameData::GetHind},
      {"FreezTime", GameData::SetFreezTime, GameData::GetFreezTime},
      {"MgntSelected", GameData::Set_Is_MagnetSelected, GameData::Get_Is_MagnetSelected},
      {"ExtraTimeSelected", GameData::Set_Is_ExtraTimeSelected, GameData::Get_Is_ExtraTimeSelected},
      {"Coins", GameData::SetCoins, GameData::GetCoins},
  };
  int value = 11;
  for (const IntKey& k : keys) {
    k.set(value);
    EXPECT_EQ(Prefs::GetInt(k.key), value) << k.key;
    // A selection reads as 0 or 1 (see below); every other key as stored.
    const bool selection = std::string(k.key).ends_with("Selected");
    Prefs::SetInt(k.key, selection ? 1 : value + 100);
    EXPECT_EQ(k.get(), selection ? 1 : value + 100) << k.key;
    ++value;
  }
  EXPECT_EQ(Prefs::All().size(), std::size(keys));
}

// A selection for the next level counts only while its booster has a stock to spend.
TEST_F(GameDataTest, ASelectionCountsOnlyWithAStock) {
  struct Case {
    int stored, stock, reads;
  };
  for (Case c : {Case{1, 1, 1}, Case{1, 0, 0}, Case{1, -1, 0}, Case{0, 5, 0}, Case{2, 5, 0}}) {
    Prefs::SetInt("MgntSelected", c.stored);
    Prefs::SetInt("magnets", c.stock);
    Prefs::SetInt("ExtraTimeSelected", c.stored);
    Prefs::SetInt("ExtraTime", c.stock);
    EXPECT_EQ(GameData::Get_Is_MagnetSelected(), c.reads) << c.stored << " with " << c.stock;
    EXPECT_EQ(GameData::Get_Is_ExtraTimeSelected(), c.reads) << c.stored << " with " << c.stock;
    EXPECT_EQ(Prefs::GetInt("MgntSelected"), c.stored) << "reading writes nothing";
  }
}

TEST_F(GameDataTest, DatesAreTextUnderDateAndDate2) {
  GameData::SetDate("12/22");
  GameData::SetDate2("01/05");
  EXPECT_EQ(Prefs::GetString("Date"), "12/22");
  EXPECT_EQ(Prefs::GetString("Date2"), "01/05");
  EXPECT_EQ(GameData::GetDate(), "12/22");
  EXPECT_EQ(GameData::GetDate2(), "01/05");
}

// A balance below 0 is stored as written but reads as none, so nothing shows "-3" or
// spends from it.
TEST_F(GameDataTest, BalancesBelowZeroReadAsNone) {
  const IntKey keys[] = {
      {"magnets", GameData::SetMagnets, GameData::GetMagnets},     {"ExtraTime", GameData::SetExtraTime, GameData::GetExtraTime},
      {"Hind", GameData::SetHind, GameData::GetHind},             {"FreezTime", GameData::SetFreezTime, GameData::GetFreezTime},
      {"Coins", GameData::SetCoins, GameData::GetCoins},
  };
  for (const IntKey& k : keys) {
    for (int stored : {-1, -3, std::numeric_limits<int>::min()}) {
      k.set(stored);
      EXPECT_EQ(Prefs::GetInt(k.key), stored) << k.key;
      EXPECT_EQ(k.get(), 0) << k.key << " stored as " << stored;
    }
    k.set(2);
    EXPECT_EQ(k.get(), 2) << k.key;
  }
}

// A grant to a balance stored below 0 starts from none: one more is one.
TEST_F(GameDataTest, AGrantToABalanceBelowZeroStartsFromNone) {
  struct AddKey {
    const char* key;
    void (*add)(int);
    int (*get)();
  };
  const AddKey keys[] = {{"magnets", GameData::AddMagnets, GameData::GetMagnets},
                         {"ExtraTime", GameData::AddExtraTime, GameData::GetExtraTime},
                         {"Hind", GameData::AddHind, GameData::GetHind},
                         {"FreezTime", GameData::AddFreezTime, GameData::GetFreezTime},
                         {"Coins", GameData::AddCoins, GameData::GetCoins}};
  for (const AddKey& k : keys) {
    Prefs::SetInt(k.key, -3);
    k.add(1);
    EXPECT_EQ(k.get(), 1) << k.key;
    EXPECT_EQ(Prefs::GetInt(k.key), 1) << k.key;
  }
}

TEST_F(GameDataTest, BarRestartsAtLevelZeroWhateverWasStored) {
  Prefs::SetFloat("PercentageLevel", 0.5f);
  EXPECT_FLOAT_EQ(GameData::GetPercentageLevel(), 0.12f);
  // The read also overwrote the stored 0.5, not just the returned value.
  EXPECT_FLOAT_EQ(Prefs::GetFloat("PercentageLevel"), 0.12f);

  GameData::SetLevel(4);
  GameData::SetPercentageLevel(0.5f);
  EXPECT_FLOAT_EQ(GameData::GetPercentageLevel(), 0.5f);
}

TEST_F(GameDataTest, BarGrowsByALevelsShareAndRestartsAfterTheLast) {
  for (int i = 0; i < 3; ++i) NextLevel(5);
  EXPECT_EQ(GameData::GetLevel(), 3);
  // 0.12 + 3 · 0.024 = 0.192.
  EXPECT_NEAR(GameData::GetPercentageLevel(), 0.192f, 1e-6f);

  NextLevel(5);
  NextLevel(5);  // past the fifth and last template
  // The fifth step stores 0.24 and wraps the level to 0, where the read starts the bar at 0.12
  // again.
  EXPECT_EQ(GameData::GetLevel(), 0);
  EXPECT_FLOAT_EQ(GameData::GetPercentageLevel(), 0.12f);
}

TEST_F(GameDataTest, ValuesReachTheNextRun) {
  tov::testing::TempDir dir;
  Prefs::Install(PrefsStore::Open(dir / "prefs.db"));
  GameData::SetLevel(2);
  GameData::SetCoins(250);
  GameData::SetDate("12/22");
  Prefs::Uninstall();
  // Reading 0 here proves that the values are gone from memory, so what is read after reopening
  // comes from the file.
  EXPECT_EQ(GameData::GetCoins(), 0);

  Prefs::Install(PrefsStore::Open(dir / "prefs.db"));
  EXPECT_EQ(GameData::GetLevel(), 2);
  EXPECT_EQ(GameData::GetCoins(), 250);
  EXPECT_EQ(GameData::GetDate(), "12/22");
}

}  // namespace
