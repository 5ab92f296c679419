// The first level's drag hand in the shipped play scene: it draws the drag from a toy to the
// tray until the player's first drop lands there, hides while a finger holds a toy or a page
// covers the board, and never shows again on this install.
#include <gtest/gtest.h>

#include <cmath>

#include "game/frontend/shop_handler.h"
#include "game/play/drag_tutorial.h"
#include "game/play/game_manager.h"
#include "game/progress/game_data.h"
#include "platform/core/game_object.h"
#include "support/finger_tap.h"
#include "support/play_scene_fixture.h"

namespace {

using tov::GameObject;
using tov::Vec2;

float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

class DragTutorialTest : public PlaySceneTest {
 protected:
  DragTutorial& lesson() { return *Find("DragTutorial")->GetComponent<DragTutorial>(); }
  GameObject* hand() { return Find("Canvas/InGameUi/DragHand"); }
  GameObject* caption() { return Find("Canvas/InGameUi/DragCaption"); }
  Vec2 HandPoint() {
    tov::Vec3 p = hand()->position();
    return {p.x, p.y};
  }
  Vec2 TrayPoint() { return ScreenOf(lesson().tray->position()); }
  GameObject* AToy() { return GameManager::instance->ObjectParent->GetChild(0); }
};

TEST_F(DragTutorialTest, ShowsOnTheFirstLevelOfAnInstallOnly) {
  struct Case {
    int level;
    int storedFlag;
    bool shown;
  };
  for (Case c : {Case{0, 0, true}, Case{1, 0, false}, Case{0, 1, false}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", flag " << c.storedFlag);
    GameData::SetDragTutorial(c.storedFlag);
    Load(c.level);
    bool handSeen = false;
    for (int f = 0; f < 150; ++f, host().Frame()) handSeen = handSeen || hand()->activeSelf();
    EXPECT_EQ(handSeen, c.shown);
    EXPECT_EQ(caption()->activeSelf(), c.shown);
    EXPECT_EQ(GameData::GetDragTutorial(), c.storedFlag);
  }
}

TEST_F(DragTutorialTest, DrawsTheDragFromAToyToTheTrayUntilTheFirstDrop) {
  Load(0);
  GameObject* toy = AToy();
  OnTop(toy);
  // A whole stroke: the fingertip starts on a toy the finger could lift and ends on the tray.
  while (lesson().stroke > 0.05f) host().Frame();
  host().Frame();
  ASSERT_TRUE(hand()->activeSelf());
  GameObject* first = nullptr;
  float nearestToy = 1e9f, nearestTray = 1e9f;
  for (int f = 0; f < 150; ++f, host().Frame()) {
    if (!hand()->activeSelf()) continue;
    if (lesson().stroke < DragTutorial::kPress) {
      for (size_t i = 0; i < GameManager::instance->ObjectParent->childCount(); ++i) {
        GameObject* t = GameManager::instance->ObjectParent->GetChild(i);
        float d = Distance(HandPoint(), ScreenOf(t->position()));
        if (d < nearestToy) nearestToy = d, first = t;
      }
    }
    nearestTray = std::min(nearestTray, Distance(HandPoint(), TrayPoint()));
  }
  EXPECT_LT(nearestToy, 2.0f) << "the press lands on a toy";
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(ObjectPicker::instance->CanHold(*first));
  EXPECT_LT(nearestTray, 2.0f) << "the drag ends on the tray";
  EXPECT_EQ(GameData::GetDragTutorial(), 0);

  // The player's drop into the tray ends the lesson, for good.
  OnTop(toy);
  DragToy(toy, ZonePoint(), 12);
  host().Frame();
  EXPECT_FALSE(hand()->activeSelf());
  EXPECT_FALSE(caption()->activeSelf());
  EXPECT_EQ(GameData::GetDragTutorial(), 1);
  for (int f = 0; f < 200; ++f, host().Frame()) ASSERT_FALSE(hand()->activeSelf()) << "frame " << f;
  Load(0);
  for (int f = 0; f < 200; ++f, host().Frame()) ASSERT_FALSE(hand()->activeSelf()) << "frame " << f;
}

TEST_F(DragTutorialTest, HidesWhileAToyIsHeldAndComesBackAfterADropElsewhere) {
  Load(0);
  GameObject* toy = AToy();
  OnTop(toy);
  tov::Input& input = host().input();
  Vec2 at = ScreenOf(toy->position());
  input.InjectDown(at.x, at.y);
  for (int f = 0; f < 150; ++f) {
    input.InjectMove(at.x, at.y + static_cast<float>(f));
    host().Frame();
    ASSERT_TRUE(ObjectPicker::instance->pickAble);
    ASSERT_FALSE(hand()->activeSelf()) << "frame " << f;
  }
  // Let go up in the heap: no drop, so the hand shows the way again.
  input.InjectUp();
  bool back = false;
  for (int f = 0; f < 150 && !back; ++f, host().Frame()) back = hand()->activeSelf();
  EXPECT_TRUE(back);
  EXPECT_EQ(GameData::GetDragTutorial(), 0);
}

// The shop opened from an empty booster's badge, and the pause page, cover the board: the
// hand is not drawn under them, and is back once they are closed.
TEST_F(DragTutorialTest, HidesUnderThePagesThatCoverTheBoard) {
  struct Case {
    const char* open;
    const char* close;
  };
  const Case cases[] = {{"Canvas/InGameUi/HintButton", "Canvas/ShopPanel/ShopBG/ShopPage/CloseButton"},
                        {"Canvas/InGameUi/TopBar/PauseButton", "Canvas/PausePage/Panel/ResumeButton"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    GameData::SetHind(0);
    Load(0);
    bool shown = false;
    for (int f = 0; f < 150 && !shown; ++f, host().Frame()) shown = hand()->activeSelf();
    ASSERT_TRUE(shown);
    tov::testing::TapButton(host(), Find(c.open));
    host().RunSeconds(0.6f);
    ASSERT_TRUE(GameManager::instance->LevelHeld());
    for (int f = 0; f < 200; ++f, host().Frame()) {
      ASSERT_FALSE(hand()->activeSelf()) << "frame " << f;
      ASSERT_FALSE(caption()->activeSelf()) << "frame " << f;
    }
    tov::testing::TapButton(host(), Find(c.close));
    host().RunSeconds(0.6f);
    ASSERT_FALSE(GameManager::instance->LevelHeld());
    bool back = false;
    for (int f = 0; f < 150 && !back; ++f, host().Frame()) back = hand()->activeSelf();
    EXPECT_TRUE(back);
    EXPECT_TRUE(caption()->activeSelf());
  }
}

}  // namespace
