/*
 * Runs tweens on a live scene frame by frame and checks where the object stands and whether the
 * completion call came. The fixture loads one object to animate and a separate one carrying the
 * listener, so either can be destroyed without the other. Each test starts a tween, steps frames
 * of 1/60 s and compares; the frame counts fall on either side of a duration, so they decide what
 * has finished.
 */
#include <gtest/gtest.h>

#include "platform/core/component.h"
#include "platform/tween/tween.h"
#include "support/engine_fixture.h"

namespace tov {
namespace {

class Listener : public Component {
  TOV_COMPONENT(Listener)
  int done = 0;
  void Done() { ++done; }
};

class TweenTest : public testing::EngineTest {
 protected:
  GameObject* obj = nullptr;
  Listener* listener = nullptr;
  void SetUp() override {
    LoadScene("S", [&](Scene& s) {
      obj = s.CreateObject("Box");
      listener = s.CreateObject("L")->AddComponent<Listener>();
    });
  }
};

TEST_F(TweenTest, DefaultsToOneSecondOfEaseOutExpo) {
  Tween::MoveTo(obj, {10, 0, 0});
  RunFrames(30);  // 0.5 s
  EXPECT_NEAR(obj->position().x, 10 * Evaluate(Ease::OutExpo, 0.5f), 1e-3);
  RunFrames(30);
  EXPECT_EQ(obj->position().x, 10.0f);  // endpoint exact
  EXPECT_FALSE(engine->Module<TweenRunner>().IsTweening(obj, TweenKind::Position));
}

TEST_F(TweenTest, CompletionRunsOnceAtTheEndAndNotForDeadComponent) {
  Tween::ScaleTo(obj, Vec3::Zero(), {.duration = 0.5f, .ease = Ease::OutCubic, .onComplete = Call(listener, &Listener::Done)});
  // 29 frames are about 0.483 s, just short of the 0.5 s duration; the next five reach about 0.567
  // s, past its end.
  RunFrames(29);
  EXPECT_EQ(listener->done, 0);
  RunFrames(5);
  EXPECT_EQ(listener->done, 1);
  EXPECT_EQ(obj->localScale(), Vec3::Zero());

  Tween::ScaleTo(obj, Vec3::One(), {.duration = 0.2f, .onComplete = Call(listener, &Listener::Done)});
  Ref<Listener> ref(listener);
  Destroy(listener->gameObject());
  RunFrames(30);
  EXPECT_FALSE(ref);
  EXPECT_EQ(obj->localScale(), Vec3::One());  // the tween itself still ran
}

TEST_F(TweenTest, NewTweenOfSameKindReplacesRunningOne) {
  Tween::MoveLocalTo(obj, {10, 0, 0}, {.duration = 1.0f, .onComplete = Call(listener, &Listener::Done)});
  Tween::ScaleTo(obj, {2, 2, 2}, {.duration = 1.0f});
  RunFrames(10);
  // The move is replaced after 10 frames. The 60 frames that follow cover its 0.5 s and also the
  // rest of the 1 s scale tween.
  Tween::MoveLocalTo(obj, {0, 5, 0}, {.duration = 0.5f, .ease = Ease::Linear});
  RunFrames(60);
  EXPECT_EQ(obj->localPosition(), (Vec3{0, 5, 0}));
  EXPECT_EQ(listener->done, 0);              // the replaced tween never completes
  EXPECT_EQ(obj->localScale(), (Vec3{2, 2, 2}));  // another kind is untouched
}

TEST_F(TweenTest, RotationTurnsEachAxisTheShorterWay) {
  obj->SetEulerAngles({0, 350, 0});
  Tween::RotateTo(obj, {0, 10, 0}, {.duration = 1.0f, .ease = Ease::Linear});
  RunFrames(30);
  EXPECT_NEAR(obj->eulerAngles().y, 0.0f, 0.01f);  // through 0, not back through 180
  RunFrames(30);
  EXPECT_NEAR(obj->eulerAngles().y, 10.0f, 0.01f);
}

TEST_F(TweenTest, StandsStillAtTimeScaleZero) {
  Tween::MoveTo(obj, {4, 0, 0}, {.duration = 0.3f, .ease = Ease::Linear});
  // Six frames use 0.1 s of the 0.3 s, so the object halts partway; the 20 frames after time
  // resumes cover the remaining 0.2 s.
  RunFrames(6);
  float x = obj->position().x;
  engine->SetTimeScale(0.0f);
  RunFrames(100);
  EXPECT_EQ(obj->position().x, x);
  engine->SetTimeScale(1.0f);
  RunFrames(20);
  EXPECT_EQ(obj->position().x, 4.0f);
}

TEST_F(TweenTest, TweenOfDestroyedObjectIsDropped) {
  Tween::MoveTo(obj, {4, 0, 0}, {.duration = 0.3f, .onComplete = Call(listener, &Listener::Done)});
  Destroy(obj);
  RunFrames(30);
  EXPECT_EQ(listener->done, 0);
  EXPECT_EQ(engine->Module<TweenRunner>().Running(), 0u);
}

}  // namespace
}  // namespace tov
