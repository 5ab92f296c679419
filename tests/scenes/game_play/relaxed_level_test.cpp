// A relaxed level on the shipped play scene: with the home page's switch stored on, the
// clock shows the calm icon and never runs out, the freeze is hidden and extra time waits
// for a timed level, the hint and the magnet work through their buttons, and the win pays
// and reports as a timed win does, marked relaxed. The mode is the one the level started in.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>

#include "game/play/game_manager.h"
#include "game/play/match_point_manager.h"
#include "platform/analytics/analytics.h"
#include "support/finger_tap.h"
#include "support/play_scene_fixture.h"

namespace {

class RelaxedLevelTest : public PlaySceneTest {
 protected:
  GameManager& gm() { return *GameManager::instance; }
  bool Shown(const std::string& path) { return Find(path)->activeInHierarchy(); }
  bool LosePopupOpen() {
    const auto& pop = gm().lostPage.levelLoosePop;
    return pop->activeInHierarchy() && pop->localScale().x > 0.5f;
  }
  void Tap(const std::string& path) { tov::testing::TapButton(host(), Find(path)); }
  /// The parameters of the last "level_success" event since the last call, by name.
  std::map<std::string, int64_t> LastWin() {
    std::map<std::string, int64_t> out;
    for (const auto& e : host().analytics().Drain())
      if (e.name == "level_success") {
        out.clear();
        for (const auto& p : e.parameters)
          if (auto* v = std::get_if<int64_t>(&p.value)) out[p.name] = *v;
      }
    return out;
  }
};

// Stored values the game might meet: only 1 is relaxed.
TEST_F(RelaxedLevelTest, OnlyTheStoredOneRunsALevelWithNoClock) {
  struct Case {
    int stored;
    bool relaxed;
  };
  for (Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{-1, false}}) {
    SCOPED_TRACE("RelaxedMode " + std::to_string(c.stored));
    GameData::SetRelaxedMode(c.stored);
    Load(0);
    EXPECT_EQ(gm().relaxed.relaxedLevel, c.relaxed);
    EXPECT_EQ(Shown("Canvas/InGameUi/TimerBg/Relaxed"), c.relaxed);
    EXPECT_EQ(Shown("Canvas/InGameUi/TimerBg/TimeText"), !c.relaxed);
    EXPECT_EQ(Shown("Canvas/InGameUi/FreezeButton"), !c.relaxed);
    EXPECT_TRUE(Shown("Canvas/InGameUi/HintButton"));
    EXPECT_TRUE(Shown("Canvas/InGameUi/MagnetButton"));
    // Level 1 gives 60 s: well past them a timed level has lost, a relaxed one plays on.
    host().RunSeconds(90.0f);
    EXPECT_EQ(LosePopupOpen(), !c.relaxed);
    EXPECT_EQ(gm().levelCompleteFg, c.relaxed ? 0 : 1);
    EXPECT_EQ(gm().countdown.timeRemaining > 0, c.relaxed);
    EXPECT_FALSE(gm().lostPage.levelFailPage->activeInHierarchy());
  }
}

TEST_F(RelaxedLevelTest, ARelaxedWinPaysAsATimedOneAndIsMarkedInItsEvent) {
  for (bool relaxed : {false, true}) {
    SCOPED_TRACE(relaxed ? "relaxed" : "timed");
    GameData::SetRelaxedMode(relaxed ? 1 : 0);
    GameData::SetCoins(40);
    Load(2);
    // Slowly, so a relaxed level also shows it takes as long as it likes.
    host().RunSeconds(100.0f);
    if (!relaxed) {
      ASSERT_TRUE(LosePopupOpen());
      continue;
    }
    AutoplayBot bot(engine());
    ASSERT_TRUE(PlayUntil(bot, [&] { return bot.result() != AutoplayResult::Playing; }, 120));
    ASSERT_EQ(bot.result(), AutoplayResult::Won);
    host().RunSeconds(2.0f);
    EXPECT_EQ(GameData::GetCoins(), 140);
    EXPECT_TRUE(gm().wonPage.levelCompletePage->activeInHierarchy());
    auto win = LastWin();
    EXPECT_EQ(win["relaxed_mode"], 1);
    EXPECT_EQ(win.size(), 4u) << "the three counts and the mark";
  }
  // The timed win's event has no mark.
  GameData::SetRelaxedMode(0);
  Load(0);
  AutoplayBot bot(engine());
  ASSERT_TRUE(PlayUntil(bot, [&] { return bot.result() != AutoplayResult::Playing; }, 60));
  EXPECT_EQ(LastWin().count("relaxed_mode"), 0u);
}

// Hint and magnet through their buttons; the freeze and a continue find no clock to touch,
// and a pre-selected extra time is kept, stock and selection, for a timed level.
TEST_F(RelaxedLevelTest, HintAndMagnetWorkWhileFreezeAndExtraTimeLeaveTheClockAlone) {
  GameData::SetRelaxedMode(1);
  GameData::SetHind(1);
  GameData::SetMagnets(1);
  GameData::SetFreezTime(2);
  GameData::SetExtraTime(1);
  GameData::Set_Is_ExtraTimeSelected(1);
  Load(4);
  host().RunSeconds(1.5f);
  const int pairs = static_cast<int>(gm().matchObjects->childCount() / 2);
  Tap("Canvas/InGameUi/HintButton");
  host().RunSeconds(3.0f);
  EXPECT_EQ(GameData::GetHind(), 0);
  EXPECT_EQ(static_cast<int>(gm().matchObjects->childCount() / 2), pairs - 1) << "the hint's pair is gone";
  Tap("Canvas/InGameUi/MagnetButton");
  host().RunSeconds(6.0f);
  EXPECT_EQ(GameData::GetMagnets(), 0);
  EXPECT_LT(static_cast<int>(gm().matchObjects->childCount() / 2), pairs - 1) << "the magnet lifted pairs";

  gm().FreezeTime();
  gm().ExtraTimeReward();
  GameData::SetCoins(500);
  gm().Extra_60_SecondsWithCoins();
  host().RunSeconds(7.0f);
  EXPECT_EQ(GameData::GetFreezTime(), 2);
  EXPECT_EQ(GameData::GetCoins(), 500);
  EXPECT_FALSE(gm().countdown.timerIsRunning);
  EXPECT_EQ(GameData::GetExtraTime(), 1);
  EXPECT_EQ(GameData::Get_Is_ExtraTimeSelected(), 1);
  EXPECT_TRUE(Shown("Canvas/InGameUi/TimerBg/Relaxed"));
  EXPECT_EQ(gm().levelCompleteFg, 0);

  // The next timed level spends the kept selection.
  GameData::SetRelaxedMode(0);
  Load(4);
  host().RunSeconds(1.0f);
  EXPECT_EQ(GameData::GetExtraTime(), 0);
  EXPECT_EQ(GameData::Get_Is_ExtraTimeSelected(), 0);
}

// Turning the stored switch during a level changes nothing in it; the next start takes it.
TEST_F(RelaxedLevelTest, ALevelKeepsTheModeItStartedIn) {
  GameData::SetRelaxedMode(1);
  Load(0);
  GameData::SetRelaxedMode(0);
  host().RunSeconds(80.0f);
  EXPECT_FALSE(LosePopupOpen());
  gm().Retry();
  host().Frame();
  EXPECT_FALSE(gm().relaxed.relaxedLevel);
  host().RunSeconds(70.0f);
  EXPECT_TRUE(LosePopupOpen());
}

}  // namespace
