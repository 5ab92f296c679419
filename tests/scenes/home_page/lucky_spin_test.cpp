// The wheels in the shipped home scene: how far and how long the six-segment wheel coasts
// at different frame rates (per-frame slow-down), the four-prize wheel's step count and
// busy flag, and which wheel a watched "Spin" video starts.
#include <gtest/gtest.h>

#include <cmath>

#include "game/frontend/spin_video.h"
#include "game/frontend/spinner.h"
#include "game/frontend/spinner1.h"
#include "game/frontend/wheel_angle.h"
#include "game/progress/game_data.h"
#include "support/home_scene_fixture.h"
#include "platform/core/random.h"
#include "platform/ui/ui.h"

namespace {

struct Coast {
  int frames = 0;
  // Sum of the signed steps, so it counts whole turns and can pass 360.
  float degrees = 0;
};

// Spins up, presses stop, and follows the wheel until its speed reaches 0.
Coast SpinAndStop(tov::HeadlessHost& host) {
  // The wheel turns for 30 frames before the stop. Counting starts after StopSpin, so the spin-up
  // adds nothing to the result.
  Spinner& wheel = *Spinner::instance;
  wheel.WatchVideoSpinReward();
  host.RunFrames(30);
  wheel.StopSpin();
  Coast coast;
  float last = WheelAngle(*wheel.gameObject());
  // The frame cap ends the loop if the speed never reaches 0; the test then fails on its frame
  // count instead of hanging.
  while (wheel.speed > 0 && coast.frames < 100000) {
    host.Frame();
    ++coast.frames;
    float now = WheelAngle(*wheel.gameObject());
    // Takes the shorter way round, so crossing 0 is no jump: from 359 to 2 gives -357 + 540 = 183,
    // less 180 = 3. It holds while a frame turns the wheel by less than 180 degrees.
    coast.degrees += std::fmod(now - last + 540.0f, 360.0f) - 180.0f;  // the signed step
    last = now;
  }
  return coast;
}

class CoastAt60 : public HomeSceneTest {};
class CoastAt30 : public HomeSceneTest {
 protected:
  CoastAt30() : HomeSceneTest(1.0f / 30.0f) {}
};

TEST_F(CoastAt60, StopsInThe600thFrameAfterAbout1350Degrees) {
  Load();
  Coast coast = SpinAndStop(host());
  EXPECT_EQ(coast.frames, 600);
  EXPECT_NEAR(coast.degrees, 1350.0f, 5.0f);
}

// The speed drops by frame, not by second, so the count stays 600, which is 20 s here against 10 s
// at 60 frames per second. Each frame turns the wheel twice as far, hence 2 * 1350 = 2700 degrees.
TEST_F(CoastAt30, TheSameFramesTakeTwiceAsLongAndGoTwiceAsFar) {
  Load();
  Coast coast = SpinAndStop(host());
  EXPECT_EQ(coast.frames, 600);
  EXPECT_NEAR(coast.degrees, 2700.0f, 10.0f);
}

class SpinVideoTest : public HomeSceneTest {};

// The stand-in network's video (1 s) and the grant's delay after it (0.8 s), with a margin.
constexpr float kVideoAndGrant = 2.5f;

TEST_F(SpinVideoTest, TheRewardStartsTheWheelThatAskedForIt) {
  Load();
  RequestSpinVideo(SpinWheel::Prize, Spinner1::instance->spinLock);
  EXPECT_EQ(GameData::RewardType, "Spin");
  EXPECT_EQ(PendingSpinWheel(), SpinWheel::Prize);
  host().RunSeconds(kVideoAndGrant);
  EXPECT_FALSE(Spinner1::instance->CoroutineAllowed);
  EXPECT_EQ(Spinner::instance->spin, 0);
  host().RunSeconds(10);
  ASSERT_TRUE(Spinner1::instance->CoroutineAllowed);

  RequestSpinVideo(SpinWheel::Daily, Spinner::instance->spinLock);
  host().RunSeconds(kVideoAndGrant);
  EXPECT_EQ(Spinner::instance->spin, 1);
  EXPECT_EQ(Spinner::instance->speed, 3.0f);

  // Once the home scene is gone, a late reward starts nothing.
  RequestSpinVideo(SpinWheel::Prize, Spinner1::instance->spinLock);
  engine().LoadSceneNow("GamePlay");
  EXPECT_FALSE(GrantSpinReward());
}

// A spin asked for while another wheel's video is still to grant is refused, and that video
// still spins the wheel that asked for it: the other wheel's lock was left held for good.
TEST_F(SpinVideoTest, ASpinAskedForDuringAnotherVideoLeavesItsWheelAlone) {
  for (float after : {0.5f, 1.3f}) {  // during the video, during its grant's delay
    SCOPED_TRACE(after);
    Load();
    Spinner& daily = *Spinner::instance;
    Spinner1& prize = *Spinner1::instance;
    daily.StarSpin();
    host().RunSeconds(after);
    prize.SpinClick();
    EXPECT_FALSE(prize.spinLock->busy()) << "the refused spin is called off";
    EXPECT_EQ(PendingSpinWheel(), SpinWheel::Daily);
    EXPECT_EQ(GameData::RewardType, "Spin");
    host().RunSeconds(kVideoAndGrant);
    EXPECT_EQ(daily.spin, 1);
    EXPECT_TRUE(prize.CoroutineAllowed);
  }
}

TEST_F(SpinVideoTest, TheVideoFaceOfEitherSpinButtonAsksForASpinVideo) {
  Load();
  GameData::RewardType = "";
  Spinner1::instance->SpinClick();
  EXPECT_EQ(GameData::RewardType, "Spin");
  EXPECT_EQ(PendingSpinWheel(), SpinWheel::Prize);
  EXPECT_TRUE(Spinner1::instance->CoroutineAllowed) << "no spin without the video";
  host().RunSeconds(kVideoAndGrant + 10);
  Spinner::instance->StarSpin();
  EXPECT_EQ(PendingSpinWheel(), SpinWheel::Daily);
  EXPECT_EQ(Spinner::instance->spin, 0);
}

class PrizeWheelTest : public HomeSceneTest {};

TEST_F(PrizeWheelTest, AFreeSpinRunsOnceWhilePressesDuringItAreIgnored) {
  Load();
  Spinner1& wheel = *Spinner1::instance;
  // The button's sprite decides what a press does: with the free face SpinClick spins at once,
  // with the video face it only asks for a video.
  wheel.spinBtn->GetComponent<tov::Image>()->sprite = wheel.mfreeSpin_img;
  // The step count is drawn inside SpinClick, so the seed must be set before it for the draw to be
  // 24.
  tov::Random::InitState(3);
  wheel.SpinClick();
  EXPECT_EQ(wheel.randomValue, 24);
  EXPECT_EQ(wheel.RunningRoutines(), 1u);
  wheel.SpinClick();
  // Still one routine: a second one would turn the same wheel at the same time.
  EXPECT_EQ(wheel.RunningRoutines(), 1u);
  host().RunFrames(300);
  EXPECT_TRUE(wheel.CoroutineAllowed);
  EXPECT_EQ(wheel.finalAngle, 0);
  EXPECT_EQ(GameData::GetMagnets(), 1);
  // A free spin's claim keeps the panel and turns the button to its video face.
  wheel.OnclickClaim();
  EXPECT_EQ(wheel.spinBtn->GetComponent<tov::Image>()->sprite, wheel.mADSpin_img);
  EXPECT_FALSE(wheel.spinReward->activeSelf());
}

TEST_F(PrizeWheelTest, EveryDrawGivesAnEvenStepCountThatLandsOnAQuarter) {
  Load();
  Spinner1& wheel = *Spinner1::instance;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    tov::Random::InitState(seed);
    wheel.WatchVideoSpinReward();
    EXPECT_EQ(wheel.randomValue % 2, 0) << "seed " << seed;
    EXPECT_GE(wheel.randomValue, 20);
    EXPECT_LE(wheel.randomValue, 30);
    host().RunFrames(400);
    // The wheel must be idle before the next seed starts it again, so a spin longer than 400
    // frames stops the test here.
    ASSERT_TRUE(wheel.CoroutineAllowed);
    EXPECT_EQ(wheel.finalAngle % 90, 0) << "seed " << seed;
    // 360 would pass the quarter check above, and rounding can produce it (359.6 gives 360), so a
    // full turn has to be stored as 0.
    EXPECT_NE(wheel.finalAngle, 360);
  }
  // Forty spins add forty boosters in total, whichever kinds they land on.
  EXPECT_EQ(GameData::GetMagnets() + GameData::GetHind() + GameData::GetFreezTime() + GameData::GetExtraTime(), 40);
}

TEST(WheelAngle, RoundsHalvesToEvenAndReadsSetAnglesExactly) {
  const std::pair<float, int> kCases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {25.5f, 26}, {-0.5f, 0}, {359.6f, 360}, {12.4f, 12}};
  for (auto [value, rounded] : kCases) EXPECT_EQ(RoundHalfEven(value), rounded) << value;
  tov::GameObject wheel;
  for (float deg : {30.0f, 29.9f, 330.0f, 330.1f, 90.0f, 359.7f}) {
    wheel.SetEulerAngles({0, 0, deg});
    EXPECT_EQ(WheelAngle(wheel), deg);
  }
  wheel.SetEulerAngles({0, 0, 0});
  // One round of steps adds 0 + 1 + ... + 90 = 4095 degrees, which is 11 turns and 135. After 24
  // rounds that is 273 whole turns, and the exact comparison leaves no room for drift over the
  // 2184 steps.
  for (int i = 0; i < 24 * 91; ++i) TurnWheel(wheel, static_cast<float>(i % 91));
  EXPECT_EQ(WheelAngle(wheel), 0.0f) << "24 jumps of 135° bring the wheel back exactly";
}

}  // namespace
