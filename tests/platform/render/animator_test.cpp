/*
 * Checks how keyframe clips move scene objects over time, stepping the engine a quarter second per
 * frame. Clips are added to an Animator and started either by a trigger mapped to a clip name or
 * as the default clip, and the tests then compare object transforms after a counted number of
 * frames. The first frame of a clip shows time 0, so n frames reach (n - 1) * 0.25 seconds. A clip
 * must be added before it can play, and a rejected one leaves only a log line.
 */
#include "platform/render/animator.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "support/engine_fixture.h"

namespace tov {
namespace {

constexpr float kStep = 0.25f;  // exact in binary, so clip times land on keys

class AnimatorTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    LoadScene("Anim", [this](Scene& s) {
      root = s.CreateObject("Frame");
      // Nested creation gives Frame > Hinge > Door. Track paths such as "Hinge/Door" start below
      // the Animator's own object, Frame.
      door = s.CreateObject("Door", s.CreateObject("Hinge", root));
      animator = root->AddComponent<Animator>();
    });
  }
  static AnimClip DoorClip() {
    AnimClip clip{.name = "Open", .tracks = {}, .loop = false};
    // The door rises to y = 2 at one second and is back at two. The hinge track ends at one second
    // and holds its 90 degrees for the rest of the clip.
    clip.tracks.push_back({"Hinge/Door", AnimProperty::LocalPosition, {{0, {0, 0, 0}}, {1, {0, 2, 0}}, {2, {0, 0, 0}}}});
    clip.tracks.push_back({"Hinge", AnimProperty::LocalEuler, {{0, {0, 0, 0}}, {1, {0, 90, 0}}}});
    return clip;
  }
  static AnimClip SweepClip() {
    AnimClip clip{.name = "Sweep", .tracks = {}, .loop = true};
    // An empty path targets the Animator's own object. First and last keys are equal, so the loop
    // wraps without a jump.
    clip.tracks.push_back({"", AnimProperty::LocalPosition, {{0, {-290, 0, 0}}, {1, {290, 0, 0}}, {2, {-290, 0, 0}}}});
    return clip;
  }
  GameObject* root = nullptr;
  GameObject* door = nullptr;
  Animator* animator = nullptr;
};

TEST(AnimTrackTest, EvaluatesLinearlyAndHoldsOutsideItsKeys) {
  AnimTrack track{"", AnimProperty::LocalScale, {{0.5f, {1, 1, 1}}, {1.5f, {3, 1, -1}}, {2, {3, 5, -1}}}};
  struct Case {
    float time;
    // At t = 1, halfway from 0.5 to 1.5, x is (1 + 3) / 2 = 2 and z is (1 - 1) / 2 = 0. Times 0
    // and 9 lie outside the keys and give the first and last value.
    Vec3 expected;
  } cases[] = {{0, {1, 1, 1}}, {0.5f, {1, 1, 1}}, {1, {2, 1, 0}}, {1.5f, {3, 1, -1}}, {1.75f, {3, 3, -1}}, {9, {3, 5, -1}}};
  for (const Case& c : cases) EXPECT_EQ(track.Evaluate(c.time), c.expected) << "t=" << c.time;
}

TEST_F(AnimatorTest, TriggerPlaysItsClipOnceThenHoldsTheLastPose) {
  ASSERT_TRUE(animator->AddClip(DoorClip()));
  animator->MapTrigger("DoorAnim", "Open");
  animator->SetTrigger("DoorAnim");
  // The trigger is recorded at once, before a frame has run.
  EXPECT_EQ(animator->firedTriggers(), std::vector<std::string>{"DoorAnim"});

  RunFrames(1, kStep);  // the clip starts with its first pose
  EXPECT_EQ(animator->currentClip(), "Open");
  EXPECT_EQ(door->localPosition(), (Vec3{0, 0, 0}));
  RunFrames(2, kStep);
  EXPECT_EQ(door->localPosition(), (Vec3{0, 1, 0}));
  RunFrames(2, kStep);
  EXPECT_EQ(door->localPosition(), (Vec3{0, 2, 0}));
  EXPECT_NEAR(door->parent()->localEulerAngles().y, 90.0f, 1e-3f);
  RunFrames(4, kStep);
  EXPECT_EQ(door->localPosition(), (Vec3{0, 0, 0}));
  // Nine frames have run, so the clip is at t = 2, its end. That same frame applies the last pose
  // and clears the current clip.
  EXPECT_EQ(animator->currentClip(), "");

  // Fired again, it plays again from the start.
  animator->SetTrigger("DoorAnim");
  RunFrames(3, kStep);
  EXPECT_EQ(door->localPosition(), (Vec3{0, 1, 0}));
  EXPECT_EQ(animator->firedTriggers().size(), 2u);
}

TEST_F(AnimatorTest, DefaultLoopSweepsAndDisablingFreezesIt) {
  ASSERT_TRUE(animator->AddClip(SweepClip()));
  animator->SetDefaultClip("Sweep");
  RunFrames(1, kStep);
  EXPECT_EQ(root->localPosition().x, -290.0f);
  RunFrames(2, kStep);
  EXPECT_EQ(root->localPosition().x, 0.0f);
  RunFrames(4, kStep);  // t = 1.5: on the way back
  EXPECT_EQ(root->localPosition().x, 0.0f);
  RunFrames(2, kStep);  // t = 2 wraps to 0
  EXPECT_EQ(root->localPosition().x, -290.0f);
  // t = 0.75 after the wrap: -290 + 580 * 0.75 = 145.
  RunFrames(3, kStep);
  EXPECT_EQ(root->localPosition().x, 145.0f);

  animator->SetEnabled(false);
  RunFrames(10, kStep);
  EXPECT_EQ(root->localPosition().x, 145.0f);

  animator->SetEnabled(true);
  RunFrames(1, kStep);
  // Clip time stood still while disabled, so one frame goes from 0.75 to 1, the right-hand key.
  EXPECT_EQ(root->localPosition().x, 290.0f);
}

TEST_F(AnimatorTest, TriggeredClipInterruptsTheDefaultWhichResumesAfterIt) {
  ASSERT_TRUE(animator->AddClip(SweepClip()));
  ASSERT_TRUE(animator->AddClip(DoorClip()));
  animator->MapTrigger("DoorAnim", "Open");
  animator->SetDefaultClip("Sweep");
  RunFrames(3, kStep);
  animator->SetTrigger("DoorAnim");
  RunFrames(1, kStep);
  EXPECT_EQ(animator->currentClip(), "Open");
  // The door clip has no track for the root, so x stays where the sweep left it until the default
  // resumes.
  float heldX = root->localPosition().x;
  RunFrames(8, kStep);  // the door clip ends
  EXPECT_EQ(root->localPosition().x, heldX);
  RunFrames(1, kStep);
  EXPECT_EQ(animator->currentClip(), "Sweep");
  // The default restarts from its first key rather than from where it was interrupted.
  EXPECT_EQ(root->localPosition().x, -290.0f);
}

TEST_F(AnimatorTest, StandsStillAtTimeScaleZero) {
  ASSERT_TRUE(animator->AddClip(SweepClip()));
  animator->SetDefaultClip("Sweep");
  RunFrames(2, kStep);
  Time::SetTimeScale(0);
  float x = root->localPosition().x;
  RunFrames(5, kStep);
  EXPECT_EQ(root->localPosition().x, x);
}

TEST_F(AnimatorTest, BadClipsAndUnknownTriggersAreLoggedNotPlayed) {
  Log::Clear();
  AnimClip unordered{.name = "Bad", .tracks = {}, .loop = false};
  unordered.tracks.push_back({"Hinge", AnimProperty::LocalScale, {{1, {}}, {0.5f, {}}}});
  EXPECT_FALSE(animator->AddClip(unordered));
  AnimClip empty{.name = "Empty", .tracks = {}, .loop = false};
  empty.tracks.push_back({"Hinge", AnimProperty::LocalScale, {}});
  EXPECT_FALSE(animator->AddClip(empty));
  EXPECT_FALSE(animator->HasClip("Bad"));

  animator->SetTrigger("Nope");
  RunFrames(1, kStep);
  EXPECT_EQ(animator->currentClip(), "");
  // An unknown trigger still counts as fired, though no clip plays.
  EXPECT_EQ(animator->firedTriggers(), std::vector<std::string>{"Nope"});
  auto lines = Log::Lines();
  // One line for each refused clip and one for the trigger.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "animator: refusing clip \"Bad\" on Frame: track \"Hinge\" needs keys in increasing time");
  EXPECT_EQ(lines[2], "animator: no clip for trigger \"Nope\" on Frame");
}

}  // namespace
}  // namespace tov
