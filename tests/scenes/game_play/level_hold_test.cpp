// The level is held from the pause button's press until Resume and while the shop covers
// the board: its clock stands and its boosters take no press. Through real taps, no
// sequence leaves a pop-up half open or the game at time scale 0 with no way on.
#include <gtest/gtest.h>

#include <string>

#include "game/frontend/shop_handler.h"
#include "game/play/game_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "support/play_scene_fixture.h"

namespace {

class LevelHoldTest : public PlaySceneTest {
 protected:
  void Tap(const std::string& path) {
    std::optional<tov::Rect> rect = tov::UiModule::Current().ScreenRect(Find(path));
    ASSERT_TRUE(rect) << path;
    host().input().InjectDown(rect->center().x, rect->center().y);
    host().Frame();
    host().input().InjectUp();
    host().Frame();
  }
  GameManager& gm() { return *GameManager::instance; }
  ShopHandler& shop() { return *ShopHandler::instance; }
  float Scale(const std::string& path) { return Find(path)->localScale().x; }
};

// Tapping an empty booster just after pause used to open the shop over the pause page at
// time scale 0, with nothing that could close it.
TEST_F(LevelHoldTest, AnEmptyBoosterTappedWhileThePausePageOpensOpensNothing) {
  for (const char* booster : {"Canvas/InGameUi/HintButton", "Canvas/InGameUi/FreezeButton/Badge", "Canvas/InGameUi/MagnetButton"}) {
    for (int frames : {0, 4, 10}) {
      Load(0);
      Tap("Canvas/InGameUi/TopBar/PauseButton");
      host().RunFrames(frames);
      Tap(booster);
      host().RunSeconds(0.6f);
      EXPECT_FALSE(shop().IsOpen()) << booster << " " << frames;
      EXPECT_EQ(tov::Time::timeScale(), 0.0f);
      // The way on: Resume, and then the booster opens its shop, which closes again.
      Tap("Canvas/PausePage/Panel/ResumeButton");
      host().RunSeconds(0.6f);
      EXPECT_EQ(tov::Time::timeScale(), 1.0f);
      EXPECT_EQ(Scale("Canvas/PausePage"), 0.0f);
      Tap(booster);
      host().RunSeconds(0.3f);
      EXPECT_TRUE(shop().IsOpen()) << booster;
      EXPECT_EQ(Scale("Canvas/ShopPanel/ShopBG/ShopPage"), 1.0f);
      Tap("Canvas/ShopPanel/ShopBG/ShopPage/CloseButton");
      host().RunSeconds(0.3f);
      EXPECT_FALSE(shop().IsOpen()) << booster;
    }
  }
}

// The time running out while the pause page opened used to leave the lose pop-up frozen
// half grown, its buttons doing nothing: the clock now stands from the press, and the time
// runs out after Resume, with the pop-up opening whole and its continue working.
TEST_F(LevelHoldTest, TheTimeCannotRunOutUnderTheOpeningPausePage) {
  GameData::SetCoins(300);
  GameData::SetDate2("01/01");  // today's video continue was used: the coin continue shows
  Load(0);
  gm().countdown.timeRemaining = 0.2f;
  Tap("Canvas/InGameUi/TopBar/PauseButton");
  host().RunSeconds(1.0f);
  EXPECT_EQ(gm().levelCompleteFg, 0) << "not lost under the pause page";
  EXPECT_EQ(Scale("Canvas/LevelLoosePop"), 0.0f);
  Tap("Canvas/PausePage/Panel/ResumeButton");
  host().RunSeconds(1.0f);
  EXPECT_EQ(gm().levelCompleteFg, 1);
  EXPECT_EQ(Scale("Canvas/LevelLoosePop"), 1.0f);
  Tap("Canvas/LevelLoosePop/CoinsButton");
  host().RunSeconds(4.0f);
  EXPECT_EQ(GameData::GetCoins(), 200);
  EXPECT_EQ(gm().levelCompleteFg, 0);
  EXPECT_TRUE(gm().countdown.timerIsRunning);
  EXPECT_GT(gm().countdown.timeRemaining, 55.0f);
}

// The in-level shop covers the board, and the level waits under it as under a video.
TEST_F(LevelHoldTest, TheClockStandsWhileTheShopIsOpen) {
  Load(0);
  host().RunSeconds(0.5f);
  Tap("Canvas/InGameUi/HintButton");  // no hint: the shop opens for one
  const float opened = gm().countdown.timeRemaining;
  host().RunSeconds(5.0f);
  EXPECT_TRUE(shop().IsOpen());
  EXPECT_EQ(gm().countdown.timeRemaining, opened);
  Tap("Canvas/ShopPanel/ShopBG/ShopPage/CloseButton");
  host().RunSeconds(1.0f);
  EXPECT_LT(gm().countdown.timeRemaining, opened - 0.6f) << "the clock runs again once the shop has gone";
}

// The back key pressed as the shop grows from an empty booster (before it counts as shown)
// used to open the pause page under it: the shop stood whole over the paused level, its
// close tween stopped with the clock. The shop holds the level already; no pause comes.
TEST_F(LevelHoldTest, TheBackKeyAsTheShopOpensPausesNothing) {
  for (int frames : {0, 2, 4}) {
    SCOPED_TRACE(frames);
    Load(0);
    Tap("Canvas/InGameUi/HintButton");  // no hint: the shop opens for one
    host().RunFrames(frames);
    host().input().InjectKeyDown(tov::Key::Escape);
    host().RunSeconds(0.6f);
    EXPECT_FALSE(gm().pausing);
    EXPECT_EQ(tov::Time::timeScale(), 1.0f);
    EXPECT_EQ(Scale("Canvas/PausePage"), 0.0f);
    // The way on: the shop's X, unless the back key came late enough to close the shop.
    if (shop().IsOpen()) Tap("Canvas/ShopPanel/ShopBG/ShopPage/CloseButton");
    host().RunSeconds(0.3f);
    EXPECT_FALSE(shop().IsOpen());
    EXPECT_FALSE(gm().LevelHeld());
  }
}

}  // namespace
