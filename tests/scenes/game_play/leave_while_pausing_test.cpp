// Leaving a level from the pause page (Home or Retry) in the last frames of its opening,
// through the real buttons: the next scene runs, never at time scale 0.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/ui_module.h"
#include "support/play_scene_fixture.h"

namespace {

class LeaveWhilePausingTest : public PlaySceneTest {
 protected:
  /// Presses and lets go on the button at `path`: the click lands with the release.
  void Tap(const std::string& path) {
    std::optional<tov::Rect> r = engine().Module<tov::UiModule>().ScreenRect(Find(path));
    ASSERT_TRUE(r);
    const tov::Vec2 at = r->center();
    host().input().InjectDown(at.x, at.y);
    host().Frame();
    host().input().InjectUp(at.x, at.y);
    host().Frame();
  }
};

TEST_F(LeaveWhilePausingTest, HomeOrRetryInAnyFrameOfThePagesOpeningLeavesTheClockRunning) {
  for (const char* leave : {"Canvas/PausePage/Panel/HomeButton", "Canvas/PausePage/Panel/RetryButton"})
    // The page opens over 30 frames; the last ones are where a leave and the opening meet.
    for (int frames = 20; frames <= 34; ++frames) {
      SCOPED_TRACE(testing::Message() << leave << " " << frames << " frames after the pause button");
      Load(3);
      host().RunSeconds(1.0f);
      Tap("Canvas/InGameUi/TopBar/PauseButton");
      host().RunFrames(frames);
      Tap(leave);
      host().RunFrames(3);
      EXPECT_EQ(engine().timeScale(), 1.0f);
      ASSERT_NE(engine().activeScene(), nullptr);
    }
}

}  // namespace
