/*
 * Builds sound from arithmetic: tone functions turn a phase in radians into a level, Env gives its
 * loudness over time, and Shape levels a filled buffer. Finish shapes a buffer at once, while
 * Later hands the clip a function that fills and shapes when called.
 */
#include "platform/audio/synth.h"

#include <cmath>

namespace tov::synth {

size_t Samples(double seconds) { return static_cast<size_t>(std::lround(seconds * kSampleRate)); }

double MidiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

double Env(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

double Squareish(double phase, int harmonics) {
  double v = 0;
  for (int k = 1; k <= harmonics * 2; k += 2) v += std::sin(phase * k) / k;
  return v * 0.9;
}

// Falls from 1 at phase 0 to -1 at half a turn and climbs back. The phase must not be negative,
// since fmod keeps the sign and the result would pass 1.
double Triangle(double phase) {
  double x = std::fmod(phase / kTau, 1.0);
  return 4.0 * std::fabs(x - 0.5) - 1.0;
}

double Bell(double phase) { return std::sin(phase) + 0.35 * std::sin(phase * 2.76) + 0.15 * std::sin(phase * 5.4); }

std::shared_ptr<AudioClip> Finish(const char* name, Buffer buf, double peak, bool fadeEdges) {
  Shape(buf, peak, fadeEdges);
  return AudioClip::FromSamples(name, std::move(buf), kSampleRate);
}

std::shared_ptr<AudioClip> Later(const char* name, double seconds, double peak, bool fadeEdges,
                                 std::function<void(Buffer&)> fill) {
  const size_t count = Samples(seconds);
  return AudioClip::Later(name, count, kSampleRate, [count, peak, fadeEdges, fill = std::move(fill)] {
    Buffer b(count, 0.0f);
    fill(b);
    Shape(b, peak, fadeEdges);
    return b;
  });
}

void Shape(Buffer& buf, double peak, bool fadeEdges) {
  float max = 0;
  for (float v : buf) max = std::max(max, std::fabs(v));
  // A silent buffer stays as it is, avoiding a division by zero.
  if (max > 0)
    for (float& v : buf) v = static_cast<float>(v / max * peak);
  if (fadeEdges) {
    // 0.003 s is 132 samples; half the buffer is the limit, so the two ramps never overlap.
    const size_t fade = std::min(buf.size() / 2, Samples(0.003));
    for (size_t i = 0; i < fade; ++i) {
      float g = static_cast<float>(i) / static_cast<float>(fade);
      buf[i] *= g;
      buf[buf.size() - 1 - i] *= g;
    }
  }
}

}  // namespace tov::synth
