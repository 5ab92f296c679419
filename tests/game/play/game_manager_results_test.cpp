// The end of a level: win and lose flows, the multiplier bar and the continue.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/ads/reward_dispatch.h"
#include "game/play/match_point_manager.h"
#include "game/progress/game_data.h"
#include "game_manager_fixture.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/animator.h"

namespace {

using tov::AnalyticsParameter;
using tov::Vec3;

// The level name is the one value that differs between the expected events; the other three are
// expected to be 1 in both the win and the fail event.
const std::vector<AnalyticsParameter> LevelParams(const char* name) {
  return {{"level_name", std::string(name)}, {"number_of_attempts", int64_t{1}}, {"elapsed_time_sec", int64_t{1}}, {"hint_used", int64_t{1}}};
}

// The stored index is 2, which the event reports as it is ("Tovarin 2") while the page shows it
// plus one ("3").
TEST_F(GameManagerTest, AWonLevelReportsPaysTheBonusAndOpensTheCompletePage) {
  GameData::SetLevel(2);
  GameData::SetCoins(30);
  LoadPlay();
  RunFrames(1);
  MatchPointManager::instance->EarnedCoins = 17;  // dropped: the level pays a flat bonus
  // Read before the win, because the win itself moves the stored bar on and the page must show the
  // old value.
  const float fill = GameData::GetPercentageLevel();
  WinNow();
  // The flag means that the level is over, not that it was won: a loss sets it to 1 too.
  EXPECT_EQ(gm().levelCompleteFg, 1);
  EXPECT_FALSE(gm().countdown.timerIsRunning);
  std::vector<tov::AnalyticsEvent> events = Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "level_success");
  EXPECT_EQ(events[0].parameters, LevelParams("Tovarin 2"));
  EXPECT_FALSE(gm().wonPage.inGameUi->activeSelf());
  EXPECT_TRUE(gm().wonPage.levelCompleteEffect->activeSelf());
  // The page shows the level won and the bar as it stood; the store has moved on already.
  EXPECT_FLOAT_EQ(gm().wonPage.levelPercentage_img->fillAmount(), fill);
  EXPECT_EQ(gm().wonPage.levelNum_Text->text, "3");
  // Index 2 + 1 = 3 is past the last template, so the stored level wraps to 0.
  EXPECT_EQ(GameData::GetLevel(), 0) << "the last of three templates: the first comes next";
  EXPECT_EQ(MatchPointManager::instance->EarnedCoins, 100);
  // 30 + 100 = 130; had the 17 collected coins counted, it would be 147.
  EXPECT_EQ(GameData::GetCoins(), 130);
  EXPECT_EQ(gm().wonPage.earnedCoins->text, "Earned Coins : 100");

  // The two checks bracket the delay: the complete page opens between 1.4 s and 1.6 s after the
  // win.
  RunSeconds(1.4f);
  EXPECT_FALSE(gm().wonPage.levelCompletePage->activeSelf());
  RunSeconds(0.2f);
  EXPECT_TRUE(gm().wonPage.levelCompletePage->activeSelf());
  // This is the first win of the run, so the multiplier pop-up stays shut and the page opens
  // directly.
  EXPECT_EQ(gm().multiplier.RewardVideoPopup->localScale(), Vec3::Zero());
}

TEST_F(GameManagerTest, ABoardEmptiedInTheFrameTheTimeRunsOutIsWon) {
  LoadPlay();
  RunFrames(1);
  gm().countdown.timeRemaining = 0.01f;  // less than one frame
  EmptyBoard();
  RunFrames(1);  // the clock passes zero; the objects go at the end of this frame
  EXPECT_LT(gm().countdown.timeRemaining, 0.0f);
  // A clock at exactly zero would still read "00:01"; "00:00" needs a negative value, which this
  // frame produced.
  EXPECT_EQ(gm().countdown.timeText->text, "00:00");
  RunFrames(1);  // the win test comes before the time-up test
  EXPECT_EQ(gm().levelCompleteFg, 1);
  EXPECT_FALSE(gm().lostPage.BG->activeSelf());
  EXPECT_EQ(GameData::GetDate2(), "");
  std::vector<tov::AnalyticsEvent> events = Events();
  // Exactly one event shows that the level was not also reported as failed.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "level_success");
}

// A loss closes the level to the win test until a continue reopens it.
TEST_F(GameManagerTest, AfterTheTimeIsUpAnEmptyBoardNoLongerWins) {
  LoadPlay();
  RunFrames(1);
  LoseNow();
  EXPECT_EQ(gm().levelCompleteFg, 1);
  EXPECT_FALSE(gm().countdown.timerIsRunning);
  // The frame took the clock below zero, so the loss has to set it back to exactly 0. A continue
  // then adds its seconds to a clean zero.
  EXPECT_EQ(gm().countdown.timeRemaining, 0.0f);
  EXPECT_TRUE(gm().lostPage.BG->activeSelf());
  WinNow();
  // Two seconds is longer than the complete page's delay, so a win wrongly started here would have
  // shown its page by now.
  RunSeconds(2.0f);
  EXPECT_TRUE(Events().empty());
  EXPECT_FALSE(gm().wonPage.levelCompletePage->activeSelf());
}

// Closing takes two calls: the first one brings in the warning and leaves the pop-up open, the
// second gives the level up.
TEST_F(GameManagerTest, ClosingTheLosePopUpWarnsFirstThenFailsTheLevel) {
  LoadPlay();
  RunFrames(1);
  LoseNow();
  RunSeconds(0.5f);
  EXPECT_EQ(gm().lostPage.levelLoosePop->localScale(), Vec3::One());

  gm().LevelLoosePopClose();
  RunSeconds(1.0f);
  // The warning has come down from y = 2000 to its place inside the pop-up.
  EXPECT_EQ(gm().lostPage.lastWarningPop->localPosition(), Vec3::Zero());
  EXPECT_EQ(gm().lostPage.levelLoosePop->localScale(), Vec3::One());
  EXPECT_FALSE(gm().lostPage.levelFailPage->activeSelf());

  gm().LevelLoosePopClose();
  // The fail page opens between 0.4 s and 0.55 s after the second close, once the pop-up has
  // shrunk away.
  RunSeconds(0.4f);
  EXPECT_FALSE(gm().lostPage.levelFailPage->activeSelf());
  RunSeconds(0.15f);
  EXPECT_EQ(gm().lostPage.levelLoosePop->localScale(), Vec3::Zero());
  std::vector<tov::AnalyticsEvent> events = Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "level_fail");
  EXPECT_EQ(events[0].parameters, LevelParams("Tovarin 0"));
  EXPECT_FALSE(gm().lostPage.BG->activeSelf());
  EXPECT_TRUE(gm().lostPage.levelFailPage->activeSelf());
  // The labels count levels from 1 while the event keeps the stored index 0.
  EXPECT_EQ(gm().lostPage.level_num_LevelFail->text, "1");
  EXPECT_EQ(gm().lostPage.levelFailNum_Text->text, "1");
  EXPECT_FLOAT_EQ(gm().lostPage.levelFailPercentage_img->fillAmount(), GameData::GetPercentageLevel());
  // Giving up takes the pieces off layer 9, the one they were built on.
  for (size_t i = 0; i < gm().matchObjects->childCount(); ++i) EXPECT_EQ(gm().matchObjects->GetChild(i)->layer, 0);
}

// The day's video continue is offered until one is watched: a video not watched (none
// there, closed early) leaves the offer for the next loss.
TEST_F(GameManagerTest, TheVideoContinueIsOfferedOnEachDayUntilOneIsWatched) {
  // spentDay is the stored day expected after the round: the day of the last watched video, not of
  // the last offer.
  struct Case {
    const char* day;
    bool video;
    bool watched;
    const char* spentDay;
  };
  LoadPlay();
  // The offer depends on the stored day being different from today, not earlier. In the last round
  // the clock goes back to 01/01 while 01/02 is stored, and the video is offered again.
  for (Case c : {Case{"01/01", true, false, ""}, Case{"01/01", true, true, "01/01"}, Case{"01/01", false, false, "01/01"},
                 Case{"01/02", true, true, "01/02"}, Case{"01/02", false, false, "01/02"}, Case{"01/01", true, false, "01/02"}}) {
    tov::Clock::SetFake(c.day);
    gm().Retry();
    // One frame reloads the scene and the next starts the level, so the loss falls on the new
    // controller. The stored day survives the reload.
    RunFrames(2);
    LoseNow();
    EXPECT_EQ(gm().lostPage.day, c.day);
    EXPECT_EQ(gm().lostPage.videoADBtn->activeSelf(), c.video) << c.day;
    EXPECT_EQ(gm().lostPage.coinsBtn->activeSelf(), !c.video) << c.day;
    if (c.video) {
      gm().OnClickExtraTime();  // no video here: called off at once
      // The click has left the kind of reward pending, so granting it here plays the part of a
      // video watched to the end.
      if (c.watched) GrantPendingReward();
    }
    EXPECT_EQ(GameData::GetDate2(), c.spentDay) << c.day;
  }
}

TEST_F(GameManagerTest, EveryThirdWinSinceStartOffersTheMultiplier) {
  LoadPlay();
  // kOffer is also a win, but one that is expected to open the multiplier pop-up in place of the
  // complete page.
  enum Outcome { kWin, kOffer, kLose };
  // A lost level between wins does not reset the count.
  for (Outcome o : {kWin, kWin, kLose, kOffer, kWin, kLose, kWin, kOffer, kWin}) {
    gm().Retry();
    RunFrames(2);
    if (o == kLose) {
      LoseNow();
      continue;
    }
    WinNow();
    // Long enough for the delay after a win and for the pop-up to reach its full size.
    RunSeconds(1.7f);
    EXPECT_EQ(gm().multiplier.RewardVideoPopup->localScale(), o == kOffer ? Vec3::One() : Vec3::Zero());
    EXPECT_EQ(gm().wonPage.levelCompletePage->activeSelf(), o == kWin);
  }
  // The wins count 1, 2, 3 (offer, back to 0), 1, 2, 3 (offer, back to 0), 1. The count is static,
  // so the reloads between rounds leave it alone.
  EXPECT_EQ(LevelWonPage::countLevelComplete, 1);
}

TEST_F(GameManagerTest, ThePointerSelectsTheMultiplierSegment) {
  LoadPlay();
  struct Case {
    float x;
    int factor;  // 0: nothing changes
    int index;
  };
  // Neighbouring bands meet with the border going to the right-hand one: -215 gives 3 and 215
  // gives 2. The exceptions are -290, 40 and 290, which belong to no band and leave the last
  // choice standing.
  Case cases[] = {
      {-300, 0, 0},   {-290, 0, 0},   {-289.9f, 2, 0}, {-215.1f, 2, 0}, {-215, 3, 1}, {-125.1f, 3, 1},
      {-125, 4, 2},   {-40.1f, 4, 2}, {-40, 5, 3},     {0, 5, 3},       {39.9f, 5, 3}, {40, 0, 0},
      {40.1f, 4, 4},  {124.9f, 4, 4}, {125, 3, 5},     {214.9f, 3, 5},  {215, 2, 6},  {289.9f, 2, 6},
      {290, 0, 0},    {400, 0, 0},
  };
  for (const Case& c : cases) {
    // Values that no segment can produce, so that a position outside the bands is seen to leave
    // the fields untouched.
    gm().multiplier.coinsDoubleInto = -1;
    gm().multiplier.pointerStopAt = -1;
    gm().multiplier.pointerText->text = "before";
    gm().multiplier.coinsInto->text = "before";
    gm().multiplier.pointer->SetLocalPosition({c.x, 12, 0});
    // The pointer is read on a frame of ordinary play, with no pop-up open.
    RunFrames(1);
    bool changes = c.factor != 0;
    EXPECT_EQ(gm().multiplier.coinsDoubleInto, changes ? c.factor : -1) << c.x;
    EXPECT_EQ(gm().multiplier.pointerStopAt, changes ? c.index : -1) << c.x;
    EXPECT_EQ(gm().multiplier.pointerText->text, changes ? "X" + std::to_string(c.factor) : "before") << c.x;
    EXPECT_EQ(gm().multiplier.coinsInto->text, changes ? "GET COINS X" + std::to_string(c.factor) : "before") << c.x;
  }
}

class MultiplierTest : public GameManagerTest {
 protected:
  // Wins the third level of the run with the pointer at `x`; the pop-up is open after.
  void OpenMultiplier(float x) {
    // Two wins are taken as done, so the one below is the third and brings the offer.
    LevelWonPage::countLevelComplete = 2;
    LoadPlay();
    RunFrames(1);
    // Placed before the win and left there, so the factor is already settled when the pop-up
    // opens.
    gm().multiplier.pointer->SetLocalPosition({x, 0, 0});
    WinNow();
    RunSeconds(1.7f);
    ASSERT_EQ(gm().multiplier.RewardVideoPopup->localScale(), Vec3::One());
    // Drops the event of this win, so a test that follows starts with an empty recording.
    Events();
  }
  tov::Color SegmentColor(int i) { return gm().multiplier.blinkImgs[static_cast<size_t>(i)]->GetComponent<tov::Image>()->color; }
};

TEST_F(MultiplierTest, AWatchedVideoBlinksTheSegmentAndPaysTheFactor) {
  OpenMultiplier(0);
  tov::Log::Clear();
  gm().OnClickEarnedCoins_X2();
  EXPECT_EQ(GameData::RewardType, "EarnedCoins_X2");
  // The press stops the bar at once, so the segment under the pointer can no longer change while a
  // video runs.
  EXPECT_FALSE(AnimatorAt("Ui/Bar").enabled());
  // No ad network in this build: nothing is shown and nothing granted.
  RunSeconds(3.0f);
  EXPECT_EQ(GameData::GetCoins(), 100);
  EXPECT_EQ(gm().multiplier.RewardVideoPopup->localScale(), Vec3::One());

  gm().DoubleCoinsReward();  // what the reward dispatcher calls after a watched video
  RunSeconds(0.08f);
  // Position 0 lies in the middle band, segment 3. It is black at 0.08 s and white again at 0.15
  // s, while its neighbour keeps its colour.
  EXPECT_EQ(SegmentColor(3), tov::Color::Black());
  EXPECT_EQ(SegmentColor(2), tov::Color::White());
  RunSeconds(0.07f);
  EXPECT_EQ(SegmentColor(3), tov::Color::White());
  EXPECT_FALSE(gm().multiplier.ShotEffect->activeSelf());
  RunSeconds(0.5f);
  EXPECT_TRUE(gm().multiplier.ShotEffect->activeSelf());
  // The effect shows by 0.65 s, but the coins are paid later, after the blinking.
  EXPECT_EQ(GameData::GetCoins(), 100);
  RunSeconds(1.1f);  // 1.75 s: the reward is in
  EXPECT_EQ(MatchPointManager::instance->EarnedCoins, 500);
  // The win has already paid 100, so factor 5 adds the remaining 400: the balance becomes 500, not
  // 600.
  EXPECT_EQ(GameData::GetCoins(), 500);
  EXPECT_EQ(gm().wonPage.earnedCoins->text, "Earned Coins : 500");
  RunSeconds(0.2f);
  EXPECT_EQ(gm().multiplier.RewardVideoPopup->localScale(), Vec3::Zero());
  EXPECT_TRUE(gm().wonPage.levelCompletePage->activeSelf());
}

TEST_F(MultiplierTest, CoinsAtTheTopOfTheRangeStayThere) {
  // A player with nearly the most coins wins and watches the multiplier video: the
  // balance stops at the top instead of wrapping round to a debt.
  const int kMost = std::numeric_limits<int32_t>::max();
  // Room is left for 50 coins, so the flat bonus of 100 already runs into the limit before the
  // video adds more.
  GameData::SetCoins(kMost - 50);
  OpenMultiplier(0);
  EXPECT_EQ(GameData::GetCoins(), kMost);
  gm().DoubleCoinsReward();
  RunSeconds(1.75f);
  // The label tells what the level earned and is not cut, though the balance could not take it.
  EXPECT_EQ(gm().wonPage.earnedCoins->text, "Earned Coins : 500");
  EXPECT_EQ(GameData::GetCoins(), kMost);
}

// Position -250 selects factor 2, and it stays selected after the close, but without a watched
// video the level keeps its plain 100.
TEST_F(MultiplierTest, ClosingThePopUpKeepsTheBonus) {
  OpenMultiplier(-250);
  gm().CloseRewardVideoPopUp();
  EXPECT_FALSE(AnimatorAt("Ui/Bar").enabled());
  RunSeconds(0.25f);
  EXPECT_EQ(gm().multiplier.RewardVideoPopup->localScale(), Vec3::Zero());
  EXPECT_TRUE(gm().wonPage.levelCompletePage->activeSelf());
  EXPECT_EQ(gm().wonPage.earnedCoins->text, "Earned Coins : 100");
  EXPECT_EQ(GameData::GetCoins(), 100);
  EXPECT_EQ(gm().multiplier.coinsDoubleInto, 2);
}

// 100 coins are exactly enough and leave 0; with 99 the call changes nothing and the pop-up stays
// open for another choice.
TEST_F(GameManagerTest, ACoinContinueCostsAHundredAndPutsTheLevelBackInPlay) {
  struct Case {
    int coins;
    bool continues;
  };
  for (Case c : {Case{100, true}, Case{250, true}, Case{99, false}}) {
    GameData::SetCoins(c.coins);
    LoadPlay();
    RunFrames(1);
    LoseNow();
    RunSeconds(0.6f);

    gm().Extra_60_SecondsWithCoins();
    EXPECT_EQ(GameData::GetCoins(), c.continues ? c.coins - 100 : c.coins) << c.coins;
    // The level counts as running again at once, although its clock starts only when the seconds
    // land.
    EXPECT_EQ(gm().levelCompleteFg, c.continues ? 0 : 1);
    RunSeconds(3.6f);
    EXPECT_EQ(gm().lostPage.levelLoosePop->localScale().x, c.continues ? 0.0f : 1.0f) << "the pop-up went, or waits";
    EXPECT_EQ(gm().countdown.timerIsRunning, c.continues);
    // The seconds landed 3.5 s after the continue; the clock has run since.
    EXPECT_NEAR(gm().countdown.timeRemaining, c.continues ? 59.9f : 0.0f, 0.05f);
    // The pieces stay in play whether or not the continue was paid; giving up is what changes
    // their layer.
    EXPECT_EQ(gm().matchObjects->GetChild(0)->layer, 9);
    EXPECT_EQ(GameData::GetExtraTime(), 0);  // a continue never touches the stock
  }
}

// The warning is given once per level. A continue does not reset it, so after the second loss a
// single close fails the level.
TEST_F(GameManagerTest, AContinueAfterTheWarningMakesTheNextCloseGiveUp) {
  GameData::SetCoins(100);
  LoadPlay();
  RunFrames(1);
  LoseNow();
  gm().LevelLoosePopClose();  // the warning
  gm().Extra_60_SecondsWithCoins();
  RunSeconds(3.6f);
  ASSERT_TRUE(gm().countdown.timerIsRunning);
  // Brings on the second loss in the same controller; reloading the scene would forget the
  // warning.
  gm().countdown.timeRemaining = 0;
  RunFrames(1);
  RunSeconds(0.5f);
  gm().LevelLoosePopClose();
  RunSeconds(0.55f);
  EXPECT_TRUE(gm().lostPage.levelFailPage->activeSelf());
}

TEST_F(GameManagerTest, AContinueWhileTheBoardIsEmptyWinsAtOnce) {
  GameData::SetCoins(100);
  LoadPlay();
  RunFrames(1);
  LoseNow();
  // The level is already lost, so this merely empties the board. The win waits until the continue
  // clears the flag.
  WinNow();
  gm().Extra_60_SecondsWithCoins();
  RunFrames(1);
  EXPECT_EQ(gm().levelCompleteFg, 1);
  EXPECT_EQ(Events().at(0).name, "level_success");
  // Past the 3.5 s at which the bought seconds land, since that late step could otherwise start
  // the clock again.
  RunSeconds(3.6f);
  EXPECT_FALSE(gm().countdown.timerIsRunning);  // the landing seconds do not restart a won level
}

TEST_F(GameManagerTest, AVideoContinueAsksForAVideoAndGrantsNothingWithoutOne) {
  LoadPlay();
  RunFrames(1);
  LoseNow();
  gm().OnClickExtraTime();
  EXPECT_EQ(GameData::RewardType, "ExtraTime");
  // Longer than the 3.5 s a granted continue needs, so a reward given by mistake would have shown.
  RunSeconds(4.0f);
  EXPECT_EQ(gm().levelCompleteFg, 1);
  EXPECT_EQ(gm().lostPage.levelLoosePop->localScale(), Vec3::One());
}

}  // namespace
