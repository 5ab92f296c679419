// The countdown's last ten seconds on the shipped play scene: the clock turns red, swells
// at each new second and ticks once a second; it stands still while paused and calms down
// once more time is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/play/game_manager.h"
#include "platform/audio/audio.h"
#include "support/play_scene_fixture.h"

namespace {

class CountdownWarningTest : public PlaySceneTest {
 protected:
  /// Ticks played since the last call.
  int TakeTicks() {
    auto* rec = engine().Module<tov::AudioModule>().recording();
    std::vector<std::string> played = rec->PlayedSources();
    rec->ClearRecord();
    return static_cast<int>(std::count(played.begin(), played.end(), "takSound"));
  }
  LevelCountdown& clock() { return GameManager::instance->countdown; }
  float Swell() { return clock().timeText->gameObject()->localScale().x; }
};

TEST_F(CountdownWarningTest, TheLastTenSecondsLookAndSoundUrgent) {
  Load(0);
  const tov::Color calm = clock().timeText->color;
  clock().timeRemaining = 12.0f;
  host().RunSeconds(1.5f);
  EXPECT_EQ(clock().timeText->color, calm);
  EXPECT_EQ(Swell(), 1.0f);
  TakeTicks();

  // Just past 10 s: red, swollen, one tick; then the swell settles within the second.
  host().RunSeconds(0.55f);
  EXPECT_EQ(clock().timeText->text, "00:10");
  EXPECT_EQ(clock().timeText->color, LevelCountdown::kUrgentColor);
  EXPECT_EQ(TakeTicks(), 1);
  const float early = Swell();
  EXPECT_GT(early, 1.1f);
  host().RunSeconds(0.7f);
  EXPECT_LT(Swell(), 1.02f);
  EXPECT_EQ(TakeTicks(), 0);

  // Paused (the clock runs on while the page opens): the clock stands still, silent.
  GameManager::instance->OnClickPause();
  host().RunSeconds(0.6f);
  TakeTicks();
  const float still = Swell();
  host().RunSeconds(3.0f);
  EXPECT_EQ(TakeTicks(), 0);
  EXPECT_EQ(Swell(), still);
  GameManager::instance->Resume();
  host().RunSeconds(0.6f);
  TakeTicks();

  // Stopped, as a freeze stops it: silent, at rest.
  clock().timerIsRunning = false;
  host().RunSeconds(1.5f);
  EXPECT_EQ(TakeTicks(), 0);
  EXPECT_EQ(Swell(), 1.0f);
  clock().timerIsRunning = true;

  // To the end: one tick for each new second shown down to 00:01, none at 00:00.
  const float left = clock().timeRemaining;
  host().RunSeconds(left + 0.5f);
  EXPECT_EQ(TakeTicks(), static_cast<int>(left));
  EXPECT_EQ(clock().timeText->text, "00:00");
  EXPECT_EQ(Swell(), 1.0f);

  // More time: calm again.
  GameManager::instance->ExtraTimeReward();
  host().RunSeconds(4.0f);
  EXPECT_GT(clock().timeRemaining, 50.0f);
  EXPECT_EQ(clock().timeText->color, calm);
  EXPECT_EQ(TakeTicks(), 0);
}

}  // namespace
