// The window's frame loop never draws faster than the display: the pacer on a made-up clock.
#include "platform/host/frame_pacer.h"

#include <gtest/gtest.h>

namespace tov {
namespace {

// Runs `frames` frames that each take `work` seconds (plus whatever the pacer waits, and
// `swap` more in a swap that waits for the display); the time at the end.
double Play(FramePacer& pacer, int frames, double work, double swap = 0, double start = 100) {
  double now = start;
  for (int i = 0; i < frames; ++i) {
    now += work + swap;
    now += pacer.WaitAfterFrame(now);
  }
  return now;
}

TEST(FramePacerTest, WithoutASwapIntervalFramesComeAtTheDisplaysRate) {
  FramePacer pacer(60, false);
  EXPECT_TRUE(pacer.pacing());
  EXPECT_NE(pacer.reason().find("capped at 60 Hz"), std::string::npos) << pacer.reason();
  // 3 ms of work a frame: 600 frames take ten seconds, not 1.8.
  EXPECT_NEAR(Play(pacer, 600, 0.003) - 100, 10.0, 0.02);
  // Waking late from each wait does not slow the rate down.
  FramePacer late(60, false);
  double now = 100;
  for (int i = 0; i < 600; ++i) {
    now += 0.003;
    now += late.WaitAfterFrame(now) + 0.0008;
  }
  EXPECT_NEAR(now - 100, 10.0, 0.02);
  // A frame slower than the display is not followed by a rush of fast ones.
  FramePacer slow(60, false);
  EXPECT_NEAR(Play(slow, 100, 0.025) - 100, 2.5, 1e-9);
}

TEST(FramePacerTest, ASwapThatWaitsIsLeftToWait) {
  FramePacer pacer(60, true);
  Play(pacer, 300, 0.004, 1.0 / 60 - 0.004);
  EXPECT_FALSE(pacer.pacing());
  EXPECT_EQ(pacer.WaitAfterFrame(200), 0.0);
}

// Xvfb takes the swap interval and waits for nothing: the frames show it, and the pacer
// takes over after watching a few.
TEST(FramePacerTest, ASwapThatDoesNotWaitIsCaughtAndCapped) {
  FramePacer pacer(0, true);  // rate unknown: 60 Hz
  double now = Play(pacer, FramePacer::kWatchFrames - 1, 0.004);
  EXPECT_FALSE(pacer.pacing());
  now = Play(pacer, 1, 0.004, 0, now);
  EXPECT_TRUE(pacer.pacing());
  EXPECT_NE(pacer.reason().find("a frame every 4.0 ms"), std::string::npos) << pacer.reason();
  EXPECT_NEAR(Play(pacer, 120, 0.004, 0, now) - now, 2.0, 0.02);
  EXPECT_NEAR(FramePacer(144, false).period(), 1.0 / 144, 1e-12);
}

}  // namespace
}  // namespace tov
