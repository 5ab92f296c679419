// The sounds we synthesize: each one there, audible, inside range and repeatable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "assets/sounds/game_sounds.h"
#include "platform/audio/synth.h"

namespace sounds {
namespace {

float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

TEST(GameSoundsTest, EveryClipIsAudibleInRangeAndStartsAtRest) {
  struct Case {
    const char* name;
    float minSeconds, maxSeconds;
  };
  const Case cases[] = {{"click", 0.01f, 0.1f}, {"tick", 0.05f, 0.2f}, {"error", 0.1f, 0.4f},        {"match", 0.3f, 1.0f}, {"coin", 0.1f, 0.4f},
                        {"burst", 0.3f, 1.2f},  {"levelComplete", 1.0f, 3.0f}, {"music", 7.9f, 8.1f}};
  ASSERT_EQ(std::size(cases), ClipNames().size());
  for (const Case& c : cases) {
    auto clip = ByName(c.name);
    ASSERT_TRUE(clip) << c.name;
    EXPECT_EQ(clip->name, c.name);
    EXPECT_EQ(clip->sampleRate, tov::synth::kSampleRate);
    EXPECT_GE(clip->duration, c.minSeconds) << c.name;
    EXPECT_LE(clip->duration, c.maxSeconds) << c.name;
    float peak = Peak(clip->samples());
    EXPECT_GT(peak, 0.3f) << c.name;
    EXPECT_LE(peak, 1.0f) << c.name;
    EXPECT_LT(std::fabs(clip->samples().front()), 0.05f) << c.name;
  }
  EXPECT_EQ(ByName("trumpet"), nullptr);
}

TEST(GameSoundsTest, ClipsAreTheSameEveryTime) {
  for (const std::string& name : ClipNames()) EXPECT_EQ(ByName(name)->samples(), ByName(name)->samples()) << name;
}

TEST(GameSoundsTest, TheMusicLoopHasNoSeam) {
  auto music = MusicLoop();
  const auto& s = music->samples();
  // The jump from the last sample to the first is no bigger than steps inside the loop.
  float maxStep = 0;
  for (size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::fabs(s[i] - s[i - 1]));
  EXPECT_LE(std::fabs(s.front() - s.back()), maxStep);
  // And it is music, not silence, right up to the seam.
  EXPECT_GT(Peak({s.end() - 4410, s.end()}), 0.05f);
}

}  // namespace
}  // namespace sounds
