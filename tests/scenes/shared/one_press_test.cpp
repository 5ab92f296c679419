// Every button that costs or grants, pressed twice through the real scene (real clicks,
// the real ad stand-ins): whatever the second press's timing — 1, 6, 30 frames after the
// first, in the grant's wait after a video, while the pop-up it sits in opens, while the
// pop-up its effect closes is closing, while the pause page closes — the game ends up
// exactly as after one press.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/ads/ads_handler.h"
#include "game/frontend/spinner.h"
#include "game/frontend/spinner1.h"
#include "game/play/game_manager.h"
#include "game/play/level_won_page.h"
#include "game/play/match_point_manager.h"
#include "platform/ads/ads_module.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "support/play_scene_fixture.h"

namespace {

using tov::GameObject;

// What a press can change: the stored balances, the videos shown, and the state of the
// level or the wheel it acts on.
struct Tally {
  int coins = 0, hind = 0, freeze = 0, magnets = 0, extraTime = 0;
  int videos = 0;
  int secondsLeft = -1, earned = -1, levelOver = -1;
  bool wheelTurning = false;
  bool wheelShown = false, prizeShown = false, prizeWheelShown = false, prizeWheelPrizeShown = false;

  bool operator==(const Tally&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Tally& t) {
  return os << "{coins " << t.coins << ", hind " << t.hind << ", freeze " << t.freeze << ", magnets " << t.magnets
            << ", extraTime " << t.extraTime << ", videos " << t.videos << ", secondsLeft " << t.secondsLeft << ", earned "
            << t.earned << ", levelOver " << t.levelOver << ", turning " << t.wheelTurning << ", wheels " << t.wheelShown << t.prizeShown << t.prizeWheelShown
            << t.prizeWheelPrizeShown << "}";
}

class OnePressTest : public PlaySceneTest {
 public:
  using PlaySceneTest::Load;

  /// A fresh engine and store for every trial.
  void Fresh() {
    host_.reset();
    host_ = std::make_unique<tov::HeadlessHost>();
    ASSERT_EQ(scenes::RegisterAll(engine()), "");
    LevelWonPage::countLevelComplete = 0;
    GameData::RewardType.clear();
    videos_ = 0;
  }

  /// The home scene; with `offered` the day's wheel slides in with its free spin.
  void LoadHome(bool offered) {
    if (!offered) GameData::SetDate("01/01");
    engine().LoadSceneNow("HomePage");
    host().Frame();
  }

  /// A finger's tap on the middle of the button's rectangle: down this frame, up the next.
  void Tap(const std::string& path) {
    GameObject* obj = Find(path);
    ASSERT_NE(obj, nullptr);
    std::optional<tov::Rect> rect = tov::UiModule::Current().ScreenRect(obj);
    ASSERT_TRUE(rect) << path;
    const tov::Vec2 c = rect->center();
    host().input().InjectDown(c.x, c.y);
    host().Frame();
    host().input().InjectUp();
    host().Frame();
  }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) host().Frame();
  }

  Tally Take() {
    for (const tov::AdsEvent& e : engine().Module<tov::AdsModule>().standIns()->DrainEvents())
      if (e.event == "show") ++videos_;
    Tally t{.coins = GameData::GetCoins(),
            .hind = GameData::GetHind(),
            .freeze = GameData::GetFreezTime(),
            .magnets = GameData::GetMagnets(),
            .extraTime = GameData::GetExtraTime(),
            .videos = videos_};
    if (GameManager* gm = GameManager::instance.get()) {
      t.secondsLeft = static_cast<int>(std::floor(gm->countdown.timeRemaining));
      t.earned = MatchPointManager::instance ? MatchPointManager::instance->EarnedCoins : -1;
      t.levelOver = gm->levelCompleteFg;
    }
    if (Spinner* wheel = Spinner::instance.get()) {
      t.wheelTurning = wheel->spin == 1 || (wheel->spin == 2 && wheel->speed > 0);
      t.wheelShown = wheel->luckyBG && wheel->luckyBG->activeSelf();
      t.prizeShown = wheel->spinReward && wheel->spinReward->activeSelf();
    }
    if (Spinner1* wheel = Spinner1::instance.get()) {
      t.prizeWheelShown = wheel->luckyBG && wheel->luckyBG->activeSelf();
      t.prizeWheelPrizeShown = wheel->spinReward && wheel->spinReward->activeSelf();
    }
    return t;
  }

 private:
  int videos_ = 0;
};

// Brings the game to where the button can be pressed, up to the start of the opening of
// the pop-up it sits in (if any); that opening takes `openFrames`.
struct Row {
  const char* name;
  std::function<void(OnePressTest&)> setup;
  int openFrames;
  const char* button;
  /// Frames from the first press until every effect has landed.
  int settleFrames;
  /// Frames from the press to the middle of the closing its effect starts; 0: none.
  int closingAt = 0;
};

void LoseWithCoins(OnePressTest& t, bool videoOffer) {
  GameData::SetCoins(500);
  if (!videoOffer) GameData::SetDate2("01/01");
  t.Load(0);
  GameManager::instance->countdown.timeRemaining = 0.01f;
  t.Run(2);
}

void WinWithMultiplier(OnePressTest& t) {
  t.Load(0);
  LevelWonPage::countLevelComplete = 2;
  GameObject* level = GameManager::instance->matchObjects.get();
  for (size_t i = 0; i < level->childCount(); ++i) tov::Destroy(level->GetChild(i));
  t.Run(2 + 92);  // the win, then the pop-up's 1.5 s wait
}

void Stocks(OnePressTest& t, int each) {
  GameData::SetHind(each);
  GameData::SetFreezTime(each);
  GameData::SetMagnets(each);
  t.Load(0);
  t.Run(10);
}

void ShopInLevel(OnePressTest& t) {
  Stocks(t, 0);
  t.Tap("Canvas/InGameUi/HintButton");
}

void SpinDailyThenStop(OnePressTest& t) {
  t.LoadHome(true);
  t.Run(70);  // the wheel slides in with its free spin
  t.Tap("Canvas/LuckySpin/SpinButton");
  t.Run(30);
  t.Tap("Canvas/LuckySpin/StopButton");
  for (int i = 0; i < 3000 && (Spinner::instance->spin != 2 || Spinner::instance->speed > 0); ++i) t.Run(1);
  ASSERT_EQ(Spinner::instance->speed, 0) << "the wheel settles";
}

const Row kRows[] = {
    // A video takes 60 frames and its grant 48 more; the lose pop-up closes in 30, the
// multiplier's blink lasts 102 and its pop-up closes in 12.
    {"coin continue", [](OnePressTest& t) { LoseWithCoins(t, false); }, 30, "Canvas/LevelLoosePop/CoinsButton", 300, 15},
    {"video continue", [](OnePressTest& t) { LoseWithCoins(t, true); }, 30, "Canvas/LevelLoosePop/VideoButton", 400, 123},
    {"multiplier", WinWithMultiplier, 12, "Canvas/RewardVideoPopup/Panel/MultiplierButton", 300, 216},
    {"hint", [](OnePressTest& t) { Stocks(t, 2); }, 0, "Canvas/InGameUi/HintButton", 150},
    {"hint badge", [](OnePressTest& t) { Stocks(t, 2); }, 0, "Canvas/InGameUi/HintButton/Badge", 150},
    {"freeze", [](OnePressTest& t) { Stocks(t, 2); }, 0, "Canvas/InGameUi/FreezeButton", 360},
    {"freeze badge", [](OnePressTest& t) { Stocks(t, 2); }, 0, "Canvas/InGameUi/FreezeButton/Badge", 360},
    {"magnet", [](OnePressTest& t) { Stocks(t, 2); }, 0, "Canvas/InGameUi/MagnetButton", 600},
    {"shop watch in a level", ShopInLevel, 6, "Canvas/ShopPanel/ShopBG/ShopPage/Content/WatchButton", 200},
    {"shop watch at home", [](OnePressTest& t) { t.LoadHome(false); t.Tap("Canvas/Home/ShopButton"); }, 6,
     "Canvas/ShopPanel/ShopBG/ShopPage/Content/WatchButton", 200},
    {"daily spin, free", [](OnePressTest& t) { t.LoadHome(true); }, 60, "Canvas/LuckySpin/SpinButton", 200},
    {"daily spin for a video", [](OnePressTest& t) { t.LoadHome(false); t.Tap("Canvas/Home/LuckySpinButton"); }, 60,
     "Canvas/LuckySpin/SpinButton", 200},
    {"daily claim", SpinDailyThenStop, 50, "Canvas/LuckySpin/SpinReward/ClaimButton", 200},
    {"prize wheel spin", [](OnePressTest& t) { t.LoadHome(false); t.Tap("Canvas/Home/PrizeWheelButton"); }, 60,
     "Canvas/PrizeWheel/SpinButton", 600},
    {"prize wheel claim",
     [](OnePressTest& t) {
       t.LoadHome(false);
       t.Tap("Canvas/Home/PrizeWheelButton");
       t.Run(60);
       t.Tap("Canvas/PrizeWheel/SpinButton");
       t.Run(600);
     },
     0, "Canvas/PrizeWheel/SpinReward/ClaimButton", 200},
};

const Row& RowNamed(const std::string& name) {
  return *std::find_if(std::begin(kRows), std::end(kRows), [&](const Row& r) { return r.name == name; });
}

// When the first press comes, and how many frames later the second.
struct Timing {
  const char* name;
  /// Frames of the opening waited before the first press: all of it, or half.
  bool duringOpening;
  int gap;
  /// The second press comes as the pop-up closes (Row::closingAt); `gap` is unused.
  bool duringClosing = false;
};

const Timing kTimings[] = {
    {"1 frame apart", false, 1},     {"6 frames apart", false, 6},
    {"30 frames apart", false, 30},  {"in the grant's wait after a video", false, 80},
    {"during the opening", true, 6}, {"during the closing", false, 0, true},
};

TEST_F(OnePressTest, ASecondPressChangesNothing) {
  for (const Row& row : kRows) {
    // One press at the same moment: what it does.
    auto single = [&](int waited) {
      Fresh();
      row.setup(*this);
      Run(waited);
      const Tally before = Take();
      Tap(row.button);
      Run(row.settleFrames);
      const Tally once = Take();
      EXPECT_NE(once, before) << row.name << ": one press does something";
      return once;
    };
    const Tally open = single(row.openFrames), opening = single(row.openFrames / 2);

    for (const Timing& timing : kTimings) {
      if (timing.duringClosing && row.closingAt == 0) continue;
      const int gap = timing.duringClosing ? row.closingAt : timing.gap;
      Fresh();
      row.setup(*this);
      const int waited = timing.duringOpening ? row.openFrames / 2 : row.openFrames;
      const Tally& once = timing.duringOpening ? opening : open;
      Run(waited);
      Tap(row.button);
      Run(gap - 1);
      Tap(row.button);
      Run(row.settleFrames - gap - 1);  // the same frames from the first press as above
      EXPECT_EQ(Take(), once) << row.name << ", " << timing.name;
    }
  }
}

// No video to be had (no fill, or every show fails): each press of a video button tells the
// player so once, leaves the button ready for another try, and spends nothing.
TEST_F(OnePressTest, WithNoVideoEachPressSaysSoOnce) {
  const char* kVideoButtons[] = {"video continue", "shop watch in a level", "shop watch at home", "daily spin for a video",
                                 "prize wheel spin"};
  for (bool fails : {false, true}) {
    for (const char* name : kVideoButtons) {
      const Row& row = RowNamed(name);
      const std::string what = std::string(name) + (fails ? ", every show fails" : ", no fill");
      Fresh();
      tov::StandInAds& ads = *engine().Module<tov::AdsModule>().standIns();
      ads.SetSettings(fails ? ads.settings().FailingShows() : ads.settings().NoFill());
      row.setup(*this);
      Run(row.openFrames);
      const Tally before = Take();
      for (uint64_t press = 1; press <= 2; ++press) {
        Tap(row.button);
        Run(30);
        EXPECT_EQ(ADs_Handler::instance->toastsShown(), press) << what;
        EXPECT_TRUE(Find(row.button)->GetComponent<tov::Button>()->ready()) << what << ": ready for another try";
      }
      EXPECT_TRUE(Find("DontDestroyOnLoad/AdsManager/AdCanvas/Toast")->activeSelf()) << what;
      Tally after = Take();
      after.videos = before.videos;  // a failed show counts as one asked for
      EXPECT_EQ(after, before) << what << ": nothing granted, nothing spent";
      EXPECT_EQ(GameData::GetDate2(), "") << what << ": the day's free continue stays";
    }
  }
}

// The pause page's tweens: a booster tapped again and again while the page closes after
// Resume is used once, as soon as the page no longer covers it.
TEST_F(OnePressTest, BoostersTappedAsThePausePageClosesAreUsedOnce) {
  for (const char* button : {"Canvas/InGameUi/HintButton", "Canvas/InGameUi/FreezeButton", "Canvas/InGameUi/MagnetButton"}) {
    Fresh();
    Stocks(*this, 2);
    Tap("Canvas/InGameUi/TopBar/PauseButton");
    Run(40);
    Tap("Canvas/PausePage/Panel/ResumeButton");
    for (int i = 0; i < 12; ++i) {
      Tap(button);
      Run(1);
    }
    Run(600);
    const Tally t = Take();
    EXPECT_EQ(t.hind + t.freeze + t.magnets, 5) << button << ": one of the six was used";
  }
}

// A network that never tells how a video ended: 10 s after the video left the screen it is
// called off as one that could not be shown, the button is ready again and nothing is
// granted or spent. A word that comes later still, while the next video plays, is dropped:
// it neither grants nor ends that video, which grants once.
TEST_F(OnePressTest, AVideoNeverToldOfIsCalledOff) {
  const char* kVideoButtons[] = {"video continue", "shop watch in a level", "shop watch at home", "daily spin for a video",
                                 "prize wheel spin"};
  for (bool secondary : {false, true}) {
    for (const char* name : kVideoButtons) {
      const Row& row = RowNamed(name);
      const std::string what = std::string(name) + (secondary ? ", secondary network" : ", primary network");
      Fresh();
      tov::StandInAds& ads = *engine().Module<tov::AdsModule>().standIns();
      tov::StandInSettings silent = ads.settings().Silent();
      if (secondary) silent.primary.fillRate = 0;
      ads.SetSettings(silent);
      row.setup(*this);
      Run(row.openFrames);
      const Tally before = Take();
      tov::Button& button = *Find(row.button)->GetComponent<tov::Button>();
      Tap(row.button);
      Run(60 + 570);  // the video, and not quite 10 s in front
      EXPECT_FALSE(button.ready()) << what << ": the video may still say how it ended";
      EXPECT_EQ(ADs_Handler::instance->toastsShown(), 0u) << what;
      Run(60);
      EXPECT_EQ(ADs_Handler::instance->toastsShown(), 1u) << what;
      EXPECT_TRUE(button.ready()) << what << ": ready for another try";
      EXPECT_FALSE(ADs_Handler::instance->videoUnderWay()) << what;
      Tally after = Take();
      EXPECT_EQ(after.videos, before.videos + 1) << what;
      after.videos = before.videos;
      EXPECT_EQ(after, before) << what << ": nothing granted, nothing spent";
      EXPECT_EQ(GameData::GetDate2(), "") << what << ": the day's free continue stays";
    }

    // The word comes 15 s after the first video, while a second one of 8 s plays.
    const std::string what = secondary ? "late word, secondary network" : "late word, primary network";
    Fresh();
    tov::StandInAds& ads = *engine().Module<tov::AdsModule>().standIns();
    tov::StandInSettings late = ads.settings();
    late.reportSeconds = 15;
    if (secondary) late.primary.fillRate = 0;
    ads.SetSettings(late);
    LoadHome(false);
    Tap("Canvas/Home/ShopButton");
    Run(6);
    const std::string watch = "Canvas/ShopPanel/ShopBG/ShopPage/Content/WatchButton";
    const int magnets = GameData::GetMagnets();
    Tap(watch);
    Run(60 + 10 * 60 + 30);
    ASSERT_FALSE(ADs_Handler::instance->videoUnderWay()) << what << ": called off";
    late.reportSeconds = 0;
    late.videoSeconds = 8;
    ads.SetSettings(late);
    Tap(watch);
    Run(6 * 60);  // the first video's word comes now
    EXPECT_TRUE(ADs_Handler::instance->videoUnderWay()) << what << ": the second video plays on";
    EXPECT_EQ(GameData::GetMagnets(), magnets) << what;
    Run(4 * 60);
    EXPECT_EQ(GameData::GetMagnets(), magnets + 1) << what << ": the second video grants once";
    EXPECT_FALSE(ADs_Handler::instance->videoUnderWay()) << what;
    EXPECT_EQ(ADs_Handler::instance->toastsShown(), 1u) << what;
  }
}

}  // namespace
