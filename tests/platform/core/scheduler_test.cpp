/*
 * Runs delayed calls and coroutine routines through engine frames and checks when they fire and
 * what ends them early. Each test starts with a scene holding one Steps component, whose calls and
 * blinks record what ran. A frame is a sixtieth of a second, so waits can be counted in frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "support/engine_fixture.h"

namespace tov {
namespace {

class Steps : public Component {
  TOV_COMPONENT(Steps)
  std::vector<double> calls;
  int blinks = 0;
  void Record() { calls.push_back(Time::time()); }
  Routine Blink(int times, float wait) {
    for (int i = 0; i < times; ++i) {
      co_await Wait(wait);
      ++blinks;
    }
  }
  Routine StopsItself() {
    co_await Wait(0.1f);
    ++blinks;
    // Ends the very routine that is calling, which must then not resume after its next co_await.
    StopAllRoutines();
    co_await Wait(0.1f);
    blinks += 100;  // never reached
  }
};

class SchedulerTest : public testing::EngineTest {
 protected:
  Steps* steps = nullptr;
  void SetUp() override {
    LoadScene("S", [&](Scene& s) { steps = s.CreateObject("A")->AddComponent<Steps>(); });
  }
};

TEST_F(SchedulerTest, DelayedCallRunsOnceAfterItsDelayInGameTime) {
  Invoke(steps, &Steps::Record, 0.1f);
  RunFrames(5);  // 0.083 s
  EXPECT_TRUE(steps->calls.empty());
  RunFrames(1);
  ASSERT_EQ(steps->calls.size(), 1u);
  // Six frames make 0.1 s; the margin allows for rounding in the summed frame times.
  EXPECT_GE(steps->calls[0], 0.1 - 1e-6);
  RunFrames(30);
  EXPECT_EQ(steps->calls.size(), 1u);
}

TEST_F(SchedulerTest, DelayedCallIsDroppedWhenItsComponentIsDestroyed) {
  int ran = 0;
  engine->Invoke(steps, [&] { ++ran; }, 0.1f);
  Destroy(steps->gameObject());
  RunFrames(20);
  EXPECT_EQ(ran, 0);
}

TEST_F(SchedulerTest, DelayedCallsStandStillAtTimeScaleZero) {
  Invoke(steps, &Steps::Record, 0.05f);
  engine->SetTimeScale(0.0f);
  RunFrames(120);
  EXPECT_TRUE(steps->calls.empty());
  engine->SetTimeScale(1.0f);
  // The delay of 0.05 s is three frames, and the fourth leaves room for rounding.
  RunFrames(4);
  EXPECT_EQ(steps->calls.size(), 1u);
}

TEST_F(SchedulerTest, RoutineWaitsBetweenSteps) {
  steps->StartRoutine(steps->Blink(4, 0.07f));
  RunFrames(4);  // 0.067 s
  EXPECT_EQ(steps->blinks, 0);
  // Four waits of 0.07 s take at least 0.28 s, and more as steps land on frames.
  RunSeconds(0.6f);
  EXPECT_EQ(steps->blinks, 4);
  EXPECT_EQ(steps->RunningRoutines(), 0u);
}

TEST_F(SchedulerTest, StopAllRoutinesEndsEveryRoutineEvenFromInsideOne) {
  steps->StartRoutine(steps->Blink(100, 0.05f));
  steps->StartRoutine(steps->StopsItself());
  RunSeconds(1.0f);
  // Blink counted once (at 0.05 s); at 0.1 s StopsItself, scheduled earlier, runs first,
  // counts 1 and stops both before Blink's second step.
  EXPECT_EQ(steps->blinks, 2);
  EXPECT_EQ(steps->RunningRoutines(), 0u);
}

TEST_F(SchedulerTest, DestroyingTheComponentEndsItsRoutines) {
  steps->StartRoutine(steps->Blink(10, 0.05f));
  RunFrames(4);
  int before = steps->blinks;
  Ref<Steps> ref(steps);
  Destroy(steps->gameObject());
  RunSeconds(1.0f);
  EXPECT_FALSE(ref);
  // Four frames are 0.067 s, enough for one step at most.
  EXPECT_LE(before, 1);
}

}  // namespace
}  // namespace tov
