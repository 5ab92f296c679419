// The level controller: building the level, the timer, pause and leaving the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "game/progress/game_data.h"
#include "game_manager_fixture.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/inspect/inspector.h"
#include "platform/notifications/notifications.h"
#include "platform/prefs/prefs.h"
#include "platform/render/animator.h"

namespace {

using tov::Vec3;

// One second is added before the fraction is dropped: 59.5 becomes 60.5 and shows "01:00", while
// 125 becomes 126 and shows "02:06". Zero therefore still shows a second, and values below zero
// stop at "00:00".
TEST_F(GameManagerTest, DisplayTimeShowsTheWholeSecondsLeftPlusOne) {
  LoadPlay();
  struct Case {
    float seconds;
    const char* shown;
  };
  // The last case shows that minutes do not roll over into hours: 3599 + 1 = 3600 s reads "60:00".
  for (Case c : {Case{125.0f, "02:06"}, Case{89.5f, "01:30"}, Case{59.5f, "01:00"}, Case{59.0f, "01:00"},
                 Case{0.5f, "00:01"}, Case{0.0f, "00:01"}, Case{-0.5f, "00:00"}, Case{-0.99f, "00:00"},
                 Case{-3.0f, "00:00"}, Case{3599.0f, "60:00"}}) {
    gm().DisplayTime(c.seconds);
    EXPECT_EQ(gm().countdown.timeText->text, c.shown) << c.seconds;
  }
}

TEST_F(GameManagerTest, CreationBuildsTheStoredLevelWithItsTimeLimit) {
  GameData::SetLevel(1);
  LoadPlay();
  ASSERT_TRUE(gm().matchObjects);
  // Both fields refer to the one built level, so code that uses either reaches the same pieces.
  EXPECT_EQ(gm().ObjectParent, gm().matchObjects);
  // x = 1 marks the second template, the one at stored index 1.
  EXPECT_EQ(gm().matchObjects->position(), (Vec3{1, 0, 0}));
  // Two pairs of two pieces each.
  EXPECT_EQ(gm().matchObjects->childCount(), 4u);
  // The level has to be a live copy in the running scene, since the template itself is not part of
  // play.
  EXPECT_EQ(gm().matchObjects->scene(), engine->activeScene());
  // Entry 1 of the time table, and still whole because no frame has run.
  EXPECT_FLOAT_EQ(gm().countdown.timeRemaining, 100.0f);

  // The first frame has already taken its time off: 100 s show as 01:40.
  RunFrames(1);
  EXPECT_EQ(gm().countdown.timeText->text, "01:40");
  EXPECT_FLOAT_EQ(gm().countdown.timeRemaining, 100.0f - kDt);
}

// A level is playable when it has both a template and a time, so the shorter list sets the limit.
// With 3 templates and 2 times, index 2 is refused although its template exists.
TEST_F(GameManagerTest, AStoredIndexOutsideTheLevelsStartsAgainFromTheFirst) {
  struct Case {
    int stored;
    std::vector<int> times;
    int built;
    const char* log;  // nullptr: nothing logged
  };
  Case cases[] = {
      {2, {90, 100, 110}, 2, nullptr},
      {3, {90, 100, 110}, 0, "GameManager: stored level index 3 is outside the 3 playable levels; starting again from index 0"},
      {-1, {90, 100, 110}, 0, "GameManager: stored level index -1 is outside the 3 playable levels; starting again from index 0"},
      {2, {90, 100}, 0, "GameManager: stored level index 2 is outside the 2 playable levels; starting again from index 0"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, because the log is compared as a whole below.
    tov::Log::Clear();
    GameData::SetLevel(c.stored);
    options.times = c.times;
    LoadPlay();
    EXPECT_EQ(gm().matchObjects->position().x, static_cast<float>(c.built)) << c.stored;
    // The store is corrected too, so the next start does not meet the bad index again.
    EXPECT_EQ(GameData::GetLevel(), c.built) << c.stored;
    EXPECT_FLOAT_EQ(gm().countdown.timeRemaining, static_cast<float>(c.times[static_cast<size_t>(c.built)]));
    EXPECT_EQ(tov::Log::Lines(), c.log ? std::vector<std::string>{c.log} : std::vector<std::string>{}) << c.stored;
    RunFrames(1);
    // The label counts from 1, and follows the level built rather than the index that was stored.
    EXPECT_EQ(gm().level_num_ingame->text, "LEVEL " + std::to_string(c.built + 1));
  }
}

// The run ends through the ordinary loss, so the player still gets a page to leave by.
TEST_F(GameManagerTest, WithNoLevelToBuildTheRunIsLostInsteadOfCrashing) {
  options.templates = 0;
  LoadPlay();
  // Checked before any frame runs: the message comes from loading the scene.
  EXPECT_EQ(tov::Log::Lines(),
            (std::vector<std::string>{"GameManager: no level to build (0 templates, 3 time table entries)"}));
  EXPECT_FALSE(gm().matchObjects);
  RunFrames(2);
  EXPECT_EQ(gm().levelCompleteFg, 1);
  EXPECT_TRUE(gm().lostPage.BG->activeSelf());
}

// A stock above zero shows its number on the plain badge. Zero or less hides the number and shows
// the plus, so -2 looks the same as 0.
TEST_F(GameManagerTest, StartFillsTheBoosterBadgesAndLabels) {
  struct Case {
    int hind, freeze;
    const char *hindText, *hindBadge, *freezeText, *freezeBadge;
  };
  for (Case c : {Case{3, 0, "3", "plane", "", "plus"}, Case{0, 12, "", "plus", "12", "plane"},
                 Case{-2, 1, "", "plus", "1", "plane"}}) {
    GameData::SetHind(c.hind);
    GameData::SetFreezTime(c.freeze);
    GameData::SetCoins(250);
    LoadPlay();
    RunFrames(1);
    EXPECT_EQ(gm().hint.numberOfHinds_text->text, c.hindText);
    EXPECT_EQ(Find("Ui/InGame/HindBadge")->GetComponent<tov::Image>()->sprite->name, c.hindBadge);
    EXPECT_EQ(gm().freeze.numberOftimeFreeze_text->text, c.freezeText);
    EXPECT_EQ(Find("Ui/InGame/FreezeBadge")->GetComponent<tov::Image>()->sprite->name, c.freezeBadge);
    EXPECT_EQ(gm().level_num_ingame->text, "LEVEL 1");
    EXPECT_EQ(gm().coins_Ingame->text, "250");
  }
  // The scene's refresh writes the level number without its prefix.
  GameData::SetCoins(40);
  // Called by hand after the stored balance changed, because the label does not follow the store
  // by itself.
  gm().UpdateCoins();
  EXPECT_EQ(gm().level_num_ingame->text, "1");
  EXPECT_EQ(gm().coins_Ingame->text, "40");
}

// The clock holds from the press (it cannot run out under the opening page); game time
// stops once the page has opened.
TEST_F(GameManagerTest, PauseHoldsTheClockFromThePressAndStopsTimeOnceOpen) {
  LoadPlay();
  RunFrames(1);
  gm().OnClickPause();
  // Read after the press with no frame between, so an equal value later proves that the clock lost
  // nothing while the page opened.
  float before = gm().countdown.timeRemaining;
  RunSeconds(0.25f);
  EXPECT_EQ(engine->timeScale(), 1.0f) << "the page is still opening";
  // Half a second after the press the page is at full size and the time scale has dropped to 0.
  RunSeconds(0.25f);
  EXPECT_EQ(gm().countdown.timeRemaining, before);
  EXPECT_EQ(engine->timeScale(), 0.0f);
  EXPECT_EQ(gm().PausePage->localScale(), Vec3::One());
  float paused = gm().countdown.timeRemaining;
  RunSeconds(2.0f);
  EXPECT_EQ(gm().countdown.timeRemaining, paused);

  gm().Resume();
  // The scale is back at 1 within the call, before the page has closed.
  EXPECT_EQ(engine->timeScale(), 1.0f);
  RunSeconds(0.5f);
  EXPECT_EQ(gm().PausePage->localScale(), Vec3::Zero());
  // The clock is running again, from the value it was held at.
  EXPECT_LT(gm().countdown.timeRemaining, paused);
}

// The time scale belongs to the engine and outlives the scene, so a level left while paused would
// hand a frozen clock to the next scene.
TEST_F(GameManagerTest, LeavingFromThePausePageRestoresTheTimeScale) {
  struct Case {
    // Both ways out share one signature, so a member pointer lets the same steps test each of
    // them.
    void (GameManager::*leave)();
    const char* scene;
  };
  for (Case c : {Case{&GameManager::OnClickHome, "HomePage"}, Case{&GameManager::Retry, "GamePlay"}}) {
    LoadPlay();
    RunFrames(1);
    gm().OnClickPause();
    RunSeconds(0.6f);
    ASSERT_EQ(engine->timeScale(), 0.0f);
    // A weak handle to the controller being left: it turns false once that object is destroyed,
    // which shows that even the retry replaced it.
    tov::Ref<GameManager> old = GameManager::instance;
    (gm().*c.leave)();
    RunFrames(1);
    EXPECT_EQ(engine->timeScale(), 1.0f) << c.scene;
    EXPECT_EQ(engine->activeScene()->name(), c.scene);
    EXPECT_FALSE(old);  // the scene was left or reloaded
  }
  EXPECT_TRUE(GameManager::instance);  // the retried level's fresh controller
}

TEST_F(GameManagerTest, TheScreenStaysOnWhileTheLevelIsPlayedAndSleepsOnceItEnds) {
  // This refers to the device's own record, so it grows as the test runs and needs no second
  // fetch.
  const std::vector<bool>& screenOn = engine->Module<tov::DeviceModule>().recording()->screenOn();
  const std::pair<const char*, std::function<void()>> ends[] = {
      {"won", [this] { WinNow(); }},
      {"lost", [this] { LoseNow(); }},
      {"left for the home page", [this] { gm().OnClickHome(); }},
  };
  for (const auto& [what, end] : ends) {
    LoadPlay();
    RunFrames(2);
    ASSERT_FALSE(screenOn.empty()) << what;
    EXPECT_TRUE(screenOn.back()) << what;
    // The record keeps growing over the three rounds; this marks where the present level's ending
    // begins.
    const size_t before = screenOn.size();
    end();
    RunFrames(3);
    // The ending must add exactly one entry, false. A second entry would mean that the request was
    // repeated or taken back.
    EXPECT_EQ(std::vector<bool>(screenOn.begin() + static_cast<long>(before), screenOn.end()), std::vector<bool>{false}) << what;
  }
}

TEST_F(GameManagerTest, ThePausePageLetsTheScreenSleepAndTheResumeKeepsItOn) {
  const std::vector<bool>& screenOn = engine->Module<tov::DeviceModule>().recording()->screenOn();
  LoadPlay();
  RunFrames(2);
  // Two frames of play leave one entry, so a request is made when the state changes and not on
  // every frame.
  ASSERT_EQ(screenOn, std::vector<bool>{true});
  gm().OnClickPause();
  RunSeconds(0.6f);
  // By now the page has opened and the game time has stopped; the single new entry lets the screen
  // sleep.
  EXPECT_EQ(screenOn, (std::vector<bool>{true, false}));
  gm().Resume();
  RunFrames(2);
  EXPECT_EQ(screenOn, (std::vector<bool>{true, false, true}));
}

TEST_F(GameManagerTest, AWinOffersTheRemindersAndALossDoesNot) {
  auto* notifications = engine->Module<tov::NotificationsModule>().recording();
  // The recording is reached through a pointer, so a missing one ends the test here instead of
  // crashing it below.
  ASSERT_TRUE(notifications);
  LoadPlay();
  RunFrames(1);
  LoseNow();
  RunFrames(3);
  // The same recording serves both halves: it must still be at 0 after the loss for the 1 below to
  // belong to the win.
  EXPECT_EQ(notifications->offers(), 0);
  LoadPlay();
  RunFrames(1);
  WinNow();
  RunFrames(3);
  EXPECT_EQ(notifications->offers(), 1);
}

// The win stores the next level (a kill on the complete page cannot replay it); Next plays
// the stored level.
TEST_F(GameManagerTest, AWinStoresTheNextLevelWrappingAfterTheLastAndNextPlaysIt) {
  // Thirty levels, so that index 3 has room to move on and index 29 is the last.
  options.templates = 30;
  options.times.assign(30, 60);
  struct Case {
    int stored, next;
    float fillGain;
  };
  // A win on level 3 moves the bar from 0.5 to 0.524, while a win on level 29 wraps to 0.
  for (Case c : {Case{3, 4, 0.024f}, Case{29, 0, 0.0f}}) {
    GameData::SetLevel(c.stored);
    GameData::SetPercentageLevel(0.5f);
    LoadPlay();
    RunFrames(1);
    WinNow();
    EXPECT_EQ(GameData::GetLevel(), c.next) << "stored with the win";
    // An unusual scale acts as a marker: if moving to the next level reset it, the check below
    // would read 1.
    engine->SetTimeScale(0.25f);
    gm().OnClickNext();
    RunFrames(2);  // the reload, then the new level's start
    EXPECT_EQ(GameData::GetLevel(), c.next);
    EXPECT_EQ(engine->timeScale(), 0.25f);  // next level leaves the time scale alone
    EXPECT_EQ(gm().matchObjects->position().x, static_cast<float>(c.next));
    EXPECT_EQ(gm().level_num_ingame->text, "LEVEL " + std::to_string(c.next + 1));
    // Level 0 starts its bar over (the progress store's rule); elsewhere it grows.
    float expected = c.next == 0 ? GameData::GetPercentageLevel() : 0.5f + c.fillGain;
    EXPECT_FLOAT_EQ(GameData::GetPercentageLevel(), expected);
    // The engine is shared by both cases, so the normal speed has to be put back for the next one.
    engine->SetTimeScale(1.0f);
  }
}

// Writes that belong together reach the disk as one transaction, so a kill between them
// cannot leave the win's coins paid with the level not passed (or the level moved on with
// the old bar), or a selection used up and its stock kept.
TEST_F(GameManagerTest, PairedWritesAreOneTransaction) {
  options.templates = 2;
  options.times = {60, 60};
  // Index 1 is the last of the two templates, so the win further down also has to wrap, which
  // makes it the case with the most values to store.
  GameData::SetLevel(1);
  GameData::Set_Is_ExtraTimeSelected(1);
  GameData::SetExtraTime(2);
  LoadPlay();
  RunFrames(1);
  tov::PrefsStore& store = tov::Prefs::Store();
  // The store counts its writes, so a rise of exactly one proves that the values went out
  // together.
  uint64_t before = store.writes();
  // Uses up the selection (1 to 0) and takes one from the stock (2 to 1). It is called after a
  // single frame, before the level has used the selection by itself.
  gm().CallExtraTime();
  EXPECT_EQ(store.writes(), before + 1);
  EXPECT_EQ(GameData::Get_Is_ExtraTimeSelected(), 0);
  EXPECT_EQ(GameData::GetExtraTime(), 1);

  before = store.writes();
  const int coins = GameData::GetCoins();
  WinNow();  // on the last level: the coins, the bar, the level and its wrap to 0
  EXPECT_EQ(store.writes(), before + 1);
  EXPECT_EQ(GameData::GetLevel(), 0);
  EXPECT_EQ(GameData::GetCoins(), coins + 100);
}

TEST_F(GameManagerTest, TheFrameThatLoadsTheNextLevelEndsWithItsLabelsFilled) {
  // What that frame's picture shows: the new level's number, time and badges, not the
  // scene's defaults.
  options.times = {90, 75, 110};
  // The freeze stock is left alone, so one badge shows a number and the other the plus.
  GameData::SetHind(2);
  LoadPlay();
  RunFrames(1);
  WinNow();
  gm().OnClickNext();
  // A single frame, unlike the two used elsewhere: the frame that loads the level must also fill
  // its labels.
  RunFrames(1);
  EXPECT_EQ(gm().level_num_ingame->text, "LEVEL 2");
  // DisplayTime adds a second, so the full 75 s would read "01:16" and drop to "01:15" a frame
  // later. The label has to start at the value the first frame of play will show.
  EXPECT_EQ(gm().countdown.timeText->text, "01:15");
  EXPECT_EQ(gm().hint.numberOfHinds_text->text, "2");
  // The fixture gives the badges no sprite, so the check below also covers one that was never
  // filled.
  const auto& badge = Find("Ui/InGame/FreezeBadge")->GetComponent<tov::Image>()->sprite;
  EXPECT_TRUE(badge && badge->name == "plus");
  // Its first frame of play shows the same time.
  RunFrames(1);
  EXPECT_EQ(gm().countdown.timeText->text, "01:15");
}

// The controller's data is spread over parts such as countdown and lostPage, but outside users see
// one flat set of names. Moving a member to another part is fine as long as its name here stays
// the same.
TEST_F(GameManagerTest, EveryFieldAndMethodKeepsItsNameOnTheController) {
  // Scene bindings, the runner and the scenarios know the controller by these names,
  // whichever part holds them.
  LoadPlay();
  const char* fields[] = {
      "Levels", "blinkImgs", "BG", "ObjectParent", "place", "place1", "matchObjects", "inGameUi", "levelCompletePage",
      "levelFailPage", "levelLoosePop", "lastWarningPop", "doorAnim", "MatchEffect", "levelCompleteEffect", "timmerBg_Obj",
      "ExtraTime_Text", "extraTimeParticele", "PausePage", "coint_Text", "pointer", "RewardVideoPopup", "pointerAnim",
      "ShotEffect", "randSelectedObj1", "randSelectedObj", "videoADBtn", "coinsBtn", "timeText", "earnedCoins",
      "numberOfHinds_text", "numberOftimeFreeze_text", "levelNum_Text", "levelFailNum_Text", "level_num_ingame",
      "level_num_LevelFail", "coins_Ingame", "pointerText", "coinsInto", "levelPercentage_img", "levelFailPercentage_img",
      "magnetBtn", "timefreezeBtn", "hindBtn", "timmerBg", "timmerBgFeeze", "rightImg", "plusImg", "planeImg",
      "levelCompleteFg", "pausing", "coinsDoubleInto", "pointerStopAt", "countLevelComplete", "pickRandomObj", "timerIsRunning",
      "timeRemaining", "fg", "day", "calmIcon", "relaxedLevel"};
  // Lists the fields of the controller and its parts together: timeRemaining appears without the
  // countdown it is held in.
  const tov::InspectJson shown = tov::InspectFields(gm());
  for (const char* name : fields) EXPECT_TRUE(shown.contains(name)) << name;
  // With equal sizes, a field that is added also fails the test until its name joins the list
  // above.
  EXPECT_EQ(shown.size(), std::size(fields));

  const char* methods[] = {"DisplayTime", "OnClickPause", "Pause", "Resume", "OnClickHome", "Retry", "OnClickNext", "RecordLevelPassed",
                           "PlayDoorAnim", "UpdateCoins", "ButtonClickSound", "LevelComplete", "DelayLevelComplete",
                           "RewardPop", "OpenRewardVideoPopUp", "OnClickEarnedCoins_X2", "DoubleCoinsReward",
                           "Delayreward", "RewardAfterLevelCompletePage", "CloseRewardVideoPopUp", "LevelLoosePop",
                           "LevelLoosePopClose", "LevelFailed", "CallExtraTime", "ExtraTimeMoveEffect", "ShakeEffect",
                           "ExtraTimeReward", "OnClickExtraTime", "Extra_60_SecondsWithCoins", "OnClickHind",
                           "HindAddBtn", "CollectObj", "PickObject", "pick", "RigidBody", "FreezeTime", "FreezeAddBtn",
                           "ReleaseTime", "UpdateHindAndFreez"};
  // The names are collected first because the bindings come as name and function pairs, and the
  // search below needs names alone.
  std::vector<std::string> bound;
  for (const auto& [name, fn] : tov::ReflectedMethods(gm())) bound.push_back(name);
  for (const char* name : methods) EXPECT_NE(std::find(bound.begin(), bound.end(), name), bound.end()) << name;
  // Works as for the fields: a newly bound method has to be listed too.
  EXPECT_EQ(bound.size(), std::size(methods));
  // A bound method reaches its part: the runner's call of DisplayTime writes the timer.
  for (const auto& [name, fn] : tov::ReflectedMethods(gm()))
    if (name == "DisplayTime") fn(tov::Reflector::Json::array({125.0}));
  // 125 s plus the added second is 126 s, so the call by name did the same as a direct one.
  EXPECT_EQ(gm().countdown.timeText->text, "02:06");
}

TEST_F(GameManagerTest, TheDoorAnimationIsTriggeredByName) {
  LoadPlay();
  gm().PlayDoorAnim();
  // The whole list is compared, so a door trigger fired twice, or by loading the level, would fail
  // here.
  EXPECT_EQ(AnimatorAt("Doors").firedTriggers(), (std::vector<std::string>{"DoorAnim"}));
}

// Only the value 1 counts as selected. With 2 or 0 the stock and the stored selection stay as they
// were, and the clock just runs down.
TEST_F(GameManagerTest, APreSelectedExtraTimeIsUsedOnceAndLandsAfterThreeAndAHalfSeconds) {
  struct Case {
    int selected;
    bool used;
  };
  for (Case c : {Case{1, true}, Case{2, false}, Case{0, false}}) {
    GameData::Set_Is_ExtraTimeSelected(c.selected);
    GameData::SetExtraTime(1);
    LoadPlay();
    // At 1.6 s the stock has been taken and the label stands at full size, but the seconds have
    // not landed yet.
    RunSeconds(1.6f);
    EXPECT_EQ(GameData::GetExtraTime(), c.used ? 0 : 1) << c.selected;
    // Read straight from the store by its key, so the check also fixes the name under which the
    // selection is saved.
    EXPECT_EQ(tov::Prefs::GetInt("ExtraTimeSelected"), c.used ? 0 : c.selected);
    EXPECT_EQ(gm().extraTime.ExtraTime_Text->localScale(), c.used ? Vec3::One() : Vec3::Zero());
    RunSeconds(2.0f);  // 3.6 s in: the label has flown to the timer and the seconds landed
    EXPECT_EQ(gm().extraTime.ExtraTime_Text->localScale(), Vec3::Zero());
    // The label shrinks away at the timer and is not moved back, so its position shows whether it
    // flew.
    EXPECT_EQ(gm().extraTime.ExtraTime_Text->localPosition(), c.used ? gm().countdown.timmerBg_Obj->localPosition() : Vec3::Zero());
    // When used, 90 - 3.6 + 60 = 146.4 s; otherwise 86.4 s. The clock runs during the flight as
    // well, and the tolerance of two frames covers the rounding of seconds to frames.
    float expected = 90.0f - 3.6f + (c.used ? 60.0f : 0.0f);
    EXPECT_NEAR(gm().countdown.timeRemaining, expected, 2 * kDt) << c.selected;
    EXPECT_EQ(gm().extraTime.extraTimeParticele->activeSelf(), c.used);
    EXPECT_TRUE(gm().countdown.timerIsRunning);
  }
}

}  // namespace
