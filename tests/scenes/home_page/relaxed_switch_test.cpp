// The relaxed switch on the shipped home page: off on a fresh install, a tap turns it on and
// stores it, another turns it off; the page shows the stored setting whenever it opens, and
// the next level starts in the mode the switch shows.
#include <gtest/gtest.h>

#include <string>

#include "game/frontend/relaxed_switch.h"
#include "game/play/game_manager.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "support/finger_tap.h"
#include "support/home_scene_fixture.h"

namespace {

class RelaxedSwitchTest : public HomeSceneTest {
 protected:
  void Tap(const std::string& path) { tov::testing::TapButton(host(), Find(path)); }
  std::string Text(const std::string& path) { return Find(path)->GetComponent<tov::Text>()->text; }
  float KnobX() { return Find("Canvas/Home/RelaxedButton/Track/Knob")->GetComponent<tov::RectTransform>()->anchoredPosition().x; }
  /// Shows what the switch says: "ON" or "OFF", the line under it and where the knob is.
  void ExpectShows(bool on) {
    EXPECT_EQ(Text("Canvas/Home/RelaxedButton/State"), on ? "ON" : "OFF");
    EXPECT_EQ(Text("Canvas/Home/RelaxedLine"), on ? RelaxedSwitch::kOnLine : RelaxedSwitch::kOffLine);
    EXPECT_EQ(KnobX(), on ? RelaxedSwitch::instance->knobOnX : RelaxedSwitch::instance->knobOffX);
  }
};

TEST_F(RelaxedSwitchTest, ATapFlipsTheStoredSettingAndThePageShowsIt) {
  Load();
  ExpectShows(false);
  EXPECT_EQ(GameData::GetRelaxedMode(), 0);
  Tap("Canvas/Home/RelaxedButton");
  EXPECT_EQ(GameData::GetRelaxedMode(), 1);
  ExpectShows(true);
  // Shown as stored when the page opens again.
  Load();
  ExpectShows(true);
  Tap("Canvas/Home/RelaxedButton");
  EXPECT_EQ(GameData::GetRelaxedMode(), 0);
  ExpectShows(false);
  // A value the game never writes reads as off, and the next tap turns it on.
  GameData::SetRelaxedMode(7);
  Load();
  ExpectShows(false);
  Tap("Canvas/Home/RelaxedButton");
  EXPECT_EQ(GameData::GetRelaxedMode(), 1);
}

TEST_F(RelaxedSwitchTest, TheNextLevelStartsInTheModeTheSwitchShows) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    Load();
    if ((GameData::GetRelaxedMode() == 1) != on) Tap("Canvas/Home/RelaxedButton");
    Tap("Canvas/Home/Play");
    host().RunSeconds(1.0f);
    ASSERT_TRUE(GameManager::instance);
    EXPECT_EQ(GameManager::instance->relaxed.relaxedLevel, on);
    EXPECT_EQ(Find("Canvas/InGameUi/TimerBg/Relaxed")->activeInHierarchy(), on);
  }
}

}  // namespace
