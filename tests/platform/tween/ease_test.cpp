/*
 * Checks the easing curves, the interpolation built on them, their text names and the choice of
 * the shorter turn between two angles. Evaluate maps an elapsed fraction to progress, and
 * EaseValue applies that progress to a start and an end. Most curve tests loop over every Ease
 * value, so a newly added curve is covered at once and must also get a row of reference values.
 * Exact comparisons are used where a tween has to land on its target, and tolerances where values
 * come from rounded arithmetic. The tests share only constant tables and helpers, so they can run
 * in any order.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tov {
namespace {

// Relies on the enum values running from 0 to kEaseCount - 1 without gaps.
std::vector<Ease> AllEases() {
  std::vector<Ease> all;
  for (int i = 0; i < kEaseCount; ++i) all.push_back(static_cast<Ease>(i));
  return all;
}

std::string Label(Ease ease) { return std::string(EaseName(ease)); }

// The outer two points fall inside the two halves of an in-out curve, and the middle one is where
// the halves meet.
struct Samples {
  Ease ease;
  float at[3];  // values at p = 0.25, 0.5, 0.75
};

// Worked out from Penner's published t/b/c/d formulas (b = 0, c = d = 1), not from our code.
// Powers are exact fractions, e.g. easeOutCubic(0.25) = 1 - 0.75^3 = 37/64.
const Samples kSamples[] = {
    {Ease::Linear, {0.25f, 0.5f, 0.75f}},
    {Ease::InQuad, {0.0625f, 0.25f, 0.5625f}},
    {Ease::OutQuad, {0.4375f, 0.75f, 0.9375f}},
    {Ease::InOutQuad, {0.125f, 0.5f, 0.875f}},
    {Ease::InCubic, {0.015625f, 0.125f, 0.421875f}},
    {Ease::OutCubic, {0.578125f, 0.875f, 0.984375f}},
    {Ease::InOutCubic, {0.0625f, 0.5f, 0.9375f}},
    {Ease::InQuart, {0.00390625f, 0.0625f, 0.31640625f}},
    {Ease::OutQuart, {0.68359375f, 0.9375f, 0.99609375f}},
    {Ease::InOutQuart, {0.03125f, 0.5f, 0.96875f}},
    {Ease::InQuint, {0.0009765625f, 0.03125f, 0.2373046875f}},
    {Ease::OutQuint, {0.7626953125f, 0.96875f, 0.9990234375f}},
    {Ease::InOutQuint, {0.015625f, 0.5f, 0.984375f}},
    // 1 - cos(pi/8), 1 - cos(pi/4), 1 - cos(3pi/8)
    {Ease::InSine, {0.0761205f, 0.2928932f, 0.6173166f}},
    {Ease::OutSine, {0.3826834f, 0.7071068f, 0.9238795f}},
    {Ease::InOutSine, {0.1464466f, 0.5f, 0.8535534f}},
    // 2^-7.5, 2^-5, 2^-2.5
    {Ease::InExpo, {0.0055243f, 0.03125f, 0.1767767f}},
    {Ease::OutExpo, {0.8232233f, 0.96875f, 0.9944757f}},
    {Ease::InOutExpo, {0.015625f, 0.5f, 0.984375f}},
    {Ease::InCirc, {0.0317542f, 0.1339746f, 0.3385622f}},
    {Ease::OutCirc, {0.6614378f, 0.8660254f, 0.9682458f}},
    {Ease::InOutCirc, {0.0669873f, 0.5f, 0.9330127f}},
    // 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975
    {Ease::InBack, {-0.0641366f, -0.0876975f, 0.1825903f}},
    {Ease::OutBack, {0.8174097f, 1.0876975f, 1.0641366f}},
    {Ease::InOutBack, {-0.0996818f, 0.5f, 1.0996818f}},
    // -2^-5 * sin(-0.575 * 2pi / 0.3) = -2^-5 * 0.5
    {Ease::InElastic, {-0.0055243f, -0.015625f, 0.0883883f}},
    {Ease::OutElastic, {0.9116117f, 1.015625f, 1.0055243f}},
    {Ease::InOutElastic, {0.0119694f, 0.5f, 0.9880306f}},
    {Ease::InBounce, {0.02734375f, 0.234375f, 0.52734375f}},
    // 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75
    {Ease::OutBounce, {0.47265625f, 0.765625f, 0.97265625f}},
    {Ease::InOutBounce, {0.1171875f, 0.5f, 0.8828125f}},
    // at 0.5: (sin(0.5pi * 0.5125) * 0.5^2.2 + 0.5) * 1.6
    {Ease::Spring, {0.6633367f, 1.0510158f, 0.9863451f}},
};

TEST(Ease, MatchesReferenceValuesAtQuarterPoints) {
  // First makes sure the table is complete. Without this a curve that has no row would simply be
  // skipped by the loop below.
  for (Ease ease : AllEases()) {
    bool listed = false;
    for (const Samples& s : kSamples) listed = listed || s.ease == ease;
    EXPECT_TRUE(listed) << Label(ease) << " has no reference values";
  }
  for (const Samples& s : kSamples) {
    for (int i = 0; i < 3; ++i) {
      float p = 0.25f * static_cast<float>(i + 1);
      // The irrational references are rounded to seven decimals, so the tolerance leaves room for
      // that and for float error.
      EXPECT_NEAR(Evaluate(s.ease, p), s.at[i], 1e-5f) << Label(s.ease) << " at " << p;
    }
  }
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
  for (Ease ease : AllEases()) {
    // Exact on purpose: some formulas miss their endpoints when used as they stand. The usual
    // easeOutExpo, 1 - 2^(-10p), gives about 0.99902 at p = 1.
    EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f) << Label(ease);
    EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f) << Label(ease);
  }
}

TEST(Ease, ClampsElapsedFractionOutsideZeroToOne) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (Ease ease : AllEases()) {
    EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f) << Label(ease);
    EXPECT_EQ(Evaluate(ease, -inf), 0.0f) << Label(ease);
    EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f) << Label(ease);
    EXPECT_EQ(Evaluate(ease, inf), 1.0f) << Label(ease);
    // NaN compares false with everything, so a plain pair of below-zero and above-one checks would
    // let it through into the formulas.
    EXPECT_EQ(Evaluate(ease, nan), 1.0f) << Label(ease) << ": a 0/0 fraction means done";
  }
}

// The exact endpoints must not hide a jump: each curve moves in small steps from 0 to 1,
// including across the halves of the in-out curves. The steepest legitimate step at this
// resolution is easeInCirc's last one (about 0.045).
TEST(Ease, CurvesHaveNoJumps) {
  // The 0.06 limit below belongs to this step count. With 100 steps easeInCirc's last step would
  // be about 0.14 and fail.
  constexpr int kSteps = 1000;
  for (Ease ease : AllEases()) {
    float previous = Evaluate(ease, 0.0f);
    for (int i = 1; i <= kSteps; ++i) {
      float value = Evaluate(ease, static_cast<float>(i) / kSteps);
      // Stops at the first jump, so one broken curve doesn't report hundreds of steps.
      ASSERT_LT(std::fabs(value - previous), 0.06f) << Label(ease) << " at step " << i;
      previous = value;
    }
  }
}

TEST(Ease, CurvesWithoutOvershootNeverTurnBack) {
  // Back, elastic and spring curves are left out because they pass their target, and the bounce
  // curves because they reverse on the way even though they stay within 0 to 1.
  const Ease monotone[] = {Ease::Linear,     Ease::InQuad,     Ease::OutQuad,  Ease::InOutQuad,
                           Ease::InCubic,    Ease::OutCubic,   Ease::InOutCubic, Ease::InQuart,
                           Ease::OutQuart,   Ease::InOutQuart, Ease::InQuint,  Ease::OutQuint,
                           Ease::InOutQuint, Ease::InSine,     Ease::OutSine,  Ease::InOutSine,
                           Ease::InExpo,     Ease::OutExpo,    Ease::InOutExpo, Ease::InCirc,
                           Ease::OutCirc,    Ease::InOutCirc};
  for (Ease ease : monotone) {
    float previous = 0.0f;
    for (int i = 1; i <= 1000; ++i) {
      float value = Evaluate(ease, static_cast<float>(i) / 1000.0f);
      // Equal neighbours are allowed: near a flat end, such as the last steps of easeOutQuint,
      // values round to the same float.
      ASSERT_GE(value, previous) << Label(ease) << " at step " << i;
      ASSERT_LE(value, 1.0f) << Label(ease) << " at step " << i;
      previous = value;
    }
  }
}

TEST(Ease, SpringOvershootsThenSettlesOnTarget) {
  float peak = 0.0f;
  // The sample at 0.5 alone reaches about 1.051, just over the limit.
  for (int i = 0; i <= 100; ++i) peak = std::fmax(peak, Evaluate(Ease::Spring, i / 100.0f));
  EXPECT_GT(peak, 1.05f);
  // Sampled just before the end, because at 1 the result is exact by rule and would say nothing
  // about settling.
  EXPECT_NEAR(Evaluate(Ease::Spring, 0.99f), 1.0f, 0.02f);
}

TEST(Ease, ValueInterpolatesBetweenStartAndEnd) {
  struct Case {
    Ease ease;
    float start, end, p, expected;
  };
  // The expected value is start + (end - start) * progress. The falling range gives 10 - 10 * 0.25
  // = 7.5, easeOutBack gives 2 * 1.0876975 = 2.175395, and easeInOutQuad gives -4 + 8 * 0.125 =
  // -3.
  const Case cases[] = {
      {Ease::Linear, 2.0f, 6.0f, 0.25f, 3.0f},
      {Ease::OutCubic, 0.0f, 1.0f, 0.5f, 0.875f},
      {Ease::InQuad, 10.0f, 0.0f, 0.5f, 7.5f},        // falling range
      {Ease::OutBack, 0.0f, 2.0f, 0.5f, 2.175395f},   // overshoots past the end
      {Ease::InOutQuad, -4.0f, 4.0f, 0.25f, -3.0f},
      {Ease::Spring, 5.0f, 5.0f, 0.5f, 5.0f},         // empty range stays put
      {Ease::OutExpo, 1.0f, 3.0f, 2.0f, 3.0f},        // clamped
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(EaseValue(c.ease, c.start, c.end, c.p), c.expected, 1e-5f)
        << Label(c.ease) << " " << c.start << "->" << c.end << " at " << c.p;
  }
}

TEST(Ease, ValueLandsExactlyOnEnd) {
  // In float, 0.3 + (0.1 - 0.3) * 1 gives 0.099999994: a tween must not miss its target.
  for (Ease ease : AllEases()) {
    // Holds for the curves that overshoot as well, since they too have to finish on the target
    // itself.
    EXPECT_EQ(EaseValue(ease, 0.3f, 0.1f, 1.0f), 0.1f) << Label(ease);
    EXPECT_EQ(EaseValue(ease, 0.3f, 0.1f, 0.0f), 0.3f) << Label(ease);
  }
}

// This also proves the names are distinct: if two curves shared one, at least one of them would
// come back as the other.
TEST(EaseNames, RoundTripForEveryCurve) {
  for (Ease ease : AllEases()) {
    std::string_view name = EaseName(ease);
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(EaseFromName(name), ease) << name;
  }
}

// Pins the actual spelling, which the round trip can't do because it accepts any names that agree
// with each other. Linear and spring carry no "ease" prefix.
TEST(EaseNames, KnownSpellings) {
  EXPECT_EQ(EaseFromName("linear"), Ease::Linear);
  EXPECT_EQ(EaseFromName("spring"), Ease::Spring);
  EXPECT_EQ(EaseFromName("easeOutCubic"), Ease::OutCubic);
  EXPECT_EQ(EaseFromName("easeInSine"), Ease::InSine);
  EXPECT_EQ(EaseFromName("easeInBack"), Ease::InBack);
  EXPECT_EQ(EaseFromName("easeOutExpo"), Ease::OutExpo);
  EXPECT_EQ(EaseFromName("easeInOutElastic"), Ease::InOutElastic);
  EXPECT_EQ(EaseFromName("easeInOutBounce"), Ease::InOutBounce);
}

TEST(EaseNames, UnknownNamesGiveNothing) {
  // Names match exactly: a different case, a trailing space, a missing prefix or an extra letter
  // all give nullopt, not a nearby curve.
  for (std::string_view name : {"", "Linear", "easeoutcubic", "EaseOutCubic", "easeOutCubic ",
                                "easeOut", "easeInOutSpring", "outCubic", "easeOutCubicX"}) {
    EXPECT_EQ(EaseFromName(name), std::nullopt) << '"' << name << '"';
  }
}

TEST(ShortestAngle, TurnsTheShortWay) {
  struct Case {
    float from, to, expected;
  };
  // The result is the start plus the shortest signed turn, so it may lie outside 0 to 360. From
  // 350 to 10 the difference of -340 becomes +20, giving 370. From 720 to 10 it is +10, giving
  // 730. An exact half turn goes upwards, so 0 to -180 gives 180.
  const Case cases[] = {
      {350.0f, 10.0f, 370.0f},   {10.0f, 350.0f, -10.0f}, {0.0f, 90.0f, 90.0f},
      {90.0f, 0.0f, 0.0f},       {0.0f, 270.0f, -90.0f},  {45.0f, 45.0f, 45.0f},
      {0.0f, 360.0f, 0.0f},      {30.0f, 750.0f, 30.0f},  {720.0f, 10.0f, 730.0f},
      {-170.0f, 170.0f, -190.0f}, {0.0f, -450.0f, -90.0f}, {359.0f, 0.0f, 360.0f},
      {0.0f, 180.0f, 180.0f},    {0.0f, -180.0f, 180.0f}, {100.0f, -80.0f, 280.0f},
  };
  for (const Case& c : cases) {
    float target = ShortestAngleTarget(c.from, c.to);
    EXPECT_NEAR(target, c.expected, 1e-4f) << c.from << " -> " << c.to;
    // Whatever the inputs, the tween never has to turn more than half a circle.
    EXPECT_LE(std::fabs(target - c.from), 180.0f) << c.from << " -> " << c.to;
  }
}

TEST(ShortestAngle, NonFiniteInputGivesTargetUnchanged) {
  const float inf = std::numeric_limits<float>::infinity();
  // An infinite start has no meaningful difference to the target, and calculating with it would
  // turn a usable 10 into NaN.
  EXPECT_EQ(ShortestAngleTarget(inf, 10.0f), 10.0f);
  EXPECT_TRUE(std::isnan(ShortestAngleTarget(0.0f, std::nanf(""))));
}

}  // namespace
}  // namespace tov
