// The synthesizer's building blocks: notes land where they are put, loops wrap, and a
// finished clip is scaled to its peak and starts and ends at rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/synth.h"

namespace tov::synth {
namespace {

// The phase p is in radians, as std::sin takes it.
double Sine(double p) { return std::sin(p); }

TEST(SynthTest, NotesStartOnTimeAndWrapOnlyWhenAsked) {
  Buffer once(Samples(1.0), 0.0f), looped(Samples(1.0), 0.0f);
  // The note starts at 0.8 s and lasts 0.4 s in a one-second buffer, so its last 0.2 s lie past
  // the end: cut here, carried to the start in the looped one.
  AddNote(once, 0.8, 0.4, 440, 1.0, 0.001, 1.0, Sine);
  AddNote(looped, 0.8, 0.4, 440, 1.0, 0.001, 1.0, Sine, true);
  // The largest absolute sample from one time up to, but not including, the other, both in
  // seconds.
  auto loudest = [](const Buffer& b, double from, double to) {
    float m = 0;
    for (size_t i = Samples(from); i < Samples(to); ++i) m = std::max(m, std::fabs(b[i]));
    return m;
  };
  EXPECT_EQ(loudest(once, 0.0, 0.79), 0.0f) << "nothing before the note";
  EXPECT_GT(loudest(once, 0.8, 1.0), 0.5f);
  EXPECT_EQ(loudest(once, 0.0, 0.2), 0.0f) << "a note past the end is cut";
  // The carried part ends at 0.2 s; stopping at 0.19 and resuming at 0.21 keeps rounding at that
  // edge out of the result.
  EXPECT_GT(loudest(looped, 0.0, 0.19), 0.3f) << "a looped note carries on from the start";
  EXPECT_EQ(loudest(looped, 0.21, 0.79), 0.0f);
}

TEST(SynthTest, FinishScalesToThePeakAndFadesTheEdges) {
  Buffer b(Samples(0.1), 1.0f);
  // The largest magnitude is negative, so the peak must be taken from absolute values. The scale
  // is 0.5 / 4 = 0.125, which turns the 1.0 samples into 0.125.
  b[b.size() / 2] = -4.0f;
  auto clip = Finish("square", b, 0.5);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "square");
  EXPECT_EQ(clip->sampleRate, kSampleRate);
  float peak = 0;
  for (float v : clip->samples()) peak = std::max(peak, std::fabs(v));
  EXPECT_FLOAT_EQ(peak, 0.5f);
  EXPECT_FLOAT_EQ(clip->samples()[b.size() / 2], -0.5f);
  EXPECT_EQ(clip->samples().front(), 0.0f);
  EXPECT_LT(clip->samples().back(), 0.01f);
  EXPECT_FLOAT_EQ(clip->samples()[b.size() / 4], 0.125f) << "the middle is only scaled";
  EXPECT_EQ(Finish("loop", b, 0.5, false)->samples().front(), 0.125f) << "a loop keeps its edges";
}

TEST(SynthTest, NoiseRepeatsForItsSeedAndStaysInRange) {
  Noise a(5), b(5), c(6);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    double x = a.Next();
    EXPECT_EQ(x, b.Next());
    // A single pair may match by chance, so one difference anywhere is enough. Unlike ||, |= draws
    // from c every round and keeps the three in step.
    differs |= x != c.Next();
    EXPECT_GE(x, -1.0);
    EXPECT_LT(x, 1.0);
  }
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace tov::synth
