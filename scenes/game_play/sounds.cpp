// The game's sounds, made from a few tones and a little noise at start-up: a buzz for a
// wrong drop, a chime for a match, pops and a fanfare for the celebration, clicks, a coin
// ding and a short music loop.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/random.h"
#include "scenes/game_play/assets.h"

namespace scenes {
namespace {

constexpr int kRate = 22050;

enum class Wave { Sine, Square, Triangle, Noise };

struct Note {
  float start;     // seconds
  float length;    // seconds
  float freq;      // Hz at the start
  float glide = 1; // frequency factor at the end
  float volume = 0.5f;
  Wave wave = Wave::Sine;
};

float Sample(Wave wave, float phase, tov::Pcg32& noise) {
  switch (wave) {
    case Wave::Sine: return std::sin(phase * 2 * tov::kPi);
    case Wave::Square: return phase - std::floor(phase) < 0.5f ? 0.6f : -0.6f;
    case Wave::Triangle: {
      float f = phase - std::floor(phase);
      return 4 * std::fabs(f - 0.5f) - 1;
    }
    case Wave::Noise: return noise.Unit() * 2 - 1;
  }
  return 0;
}

ClipPtr Render(std::string name, const std::vector<Note>& notes) {
  float length = 0;
  for (const Note& n : notes) length = std::max(length, n.start + n.length);
  std::vector<float> pcm(static_cast<size_t>(length * kRate) + 1, 0.0f);
  tov::Pcg32 noise(7);
  for (const Note& n : notes) {
    const size_t first = static_cast<size_t>(n.start * kRate);
    const size_t count = static_cast<size_t>(n.length * kRate);
    float phase = 0;
    for (size_t i = 0; i < count && first + i < pcm.size(); ++i) {
      float t = static_cast<float>(i) / static_cast<float>(count);
      // Quick attack, exponential fall: no clicks at either end.
      float envelope = std::min(1.0f, t * 40) * std::exp(-4 * t) * (1 - t);
      pcm[first + i] += Sample(n.wave, phase, noise) * envelope * n.volume;
      phase += n.freq * (1 + (n.glide - 1) * t) / kRate;
    }
  }
  for (float& v : pcm) v = std::clamp(v, -1.0f, 1.0f);
  return tov::AudioClip::FromSamples(std::move(name), std::move(pcm), kRate);
}

std::vector<Note> MusicLoop() {
  // Eight bars of a plucked tune over a soft bass, two seconds a bar at 120 beats a minute.
  const float melody[] = {523.3f, 659.3f, 784.0f, 659.3f, 587.3f, 698.5f, 880.0f, 698.5f,
                          523.3f, 659.3f, 784.0f, 1046.5f, 987.8f, 784.0f, 659.3f, 587.3f};
  const float bass[] = {130.8f, 174.6f, 130.8f, 196.0f};
  std::vector<Note> notes;
  for (int i = 0; i < 32; ++i)
    notes.push_back({.start = 0.5f * static_cast<float>(i), .length = 0.45f, .freq = melody[i % 16], .volume = 0.18f,
                     .wave = Wave::Triangle});
  for (int i = 0; i < 8; ++i)
    notes.push_back({.start = 2.0f * static_cast<float>(i), .length = 1.9f, .freq = bass[i % 4], .volume = 0.22f});
  return notes;
}

}  // namespace

GameSounds MakeSounds() {
  GameSounds s;
  s.error = Render("error", {{0, 0.22f, 140, 0.9f, 0.35f, Wave::Square}});
  s.match = Render("match", {{0, 0.18f, 880, 1, 0.4f}, {0.08f, 0.32f, 1318.5f, 1, 0.35f}});
  s.burst = Render("burst", {{0, 0.25f, 300, 0.3f, 0.4f, Wave::Noise}, {0, 0.2f, 620, 1.6f, 0.25f}});
  s.complete = Render("complete", {{0, 0.2f, 523.3f, 1, 0.35f, Wave::Triangle},
                                   {0.15f, 0.2f, 659.3f, 1, 0.35f, Wave::Triangle},
                                   {0.3f, 0.2f, 784.0f, 1, 0.35f, Wave::Triangle},
                                   {0.45f, 0.7f, 1046.5f, 1, 0.4f, Wave::Triangle}});
  s.tak = Render("tak", {{0, 0.05f, 1800, 0.5f, 0.35f, Wave::Noise}});
  s.music = Render("music", MusicLoop());
  s.coin = Render("coin", {{0, 0.08f, 1567.98f, 1, 0.3f}, {0.06f, 0.25f, 2093.0f, 1, 0.3f}});
  s.button = Render("button", {{0, 0.06f, 660, 0.8f, 0.3f, Wave::Triangle}});
  return s;
}

}  // namespace scenes
