#pragma once
// The building blocks of synthesized sound (no audio files ship): tones, envelopes, a
// repeatable noise source, notes mixed into a buffer, and the step that turns a buffer into
// a mono clip at 44.1 kHz with its peak inside -1..1. The game's own clips are built from
// these in assets/sounds/.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace tov::synth {

constexpr int kSampleRate = 44100;
constexpr double kTau = 6.283185307179586;

using Buffer = std::vector<float>;

/// Samples in `seconds` at kSampleRate.
size_t Samples(double seconds);
/// The frequency of a MIDI note number (69 = A4 = 440 Hz).
double MidiHz(int note);

/// A small deterministic noise source (our own LCG), so every run sounds the same.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed) {}
  /// The next value in -1..1.
  double Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<double>(state_ >> 8) / 8388608.0 - 1.0;
  }

 private:
  uint32_t state_;
};

/// Attack in seconds, then exponential decay with time constant `decay`; 1 at the peak.
double Env(double t, double attack, double decay);
/// A band-limited square-ish tone: the first odd harmonics. Tones take the phase in radians.
double Squareish(double phase, int harmonics);
double Triangle(double phase);
/// A struck bell: a sine with two inharmonic partials.
double Bell(double phase);

/// Adds a note into `out` at `start` seconds; the tone function gets the phase in radians.
/// With `wrap` a note running past the end continues from the start (for loops).
template <class Tone>
void AddNote(Buffer& out, double start, double length, double hz, double gain, double attack, double decay, Tone tone,
             bool wrap = false) {
  const size_t first = Samples(start), count = Samples(length);
  for (size_t i = 0; i < count; ++i) {
    size_t at = first + i;
    if (at >= out.size()) {
      if (!wrap) break;
      at %= out.size();
    }
    double t = static_cast<double>(i) / kSampleRate;
    // A short fade at the end, so a cut note never clicks.
    double tail = std::min(1.0, (length - t) / 0.01);
    out[at] += static_cast<float>(gain * Env(t, attack, decay) * tail * tone(kTau * hz * t));
  }
}

/// Scales to `peak` and softens the edges so a clip starts and ends at rest (unless
/// `fadeEdges` is false, for a loop), and makes the clip `name`.
std::shared_ptr<AudioClip> Finish(const char* name, Buffer buf, double peak, bool fadeEdges = true);
/// What Finish does to the samples, in place.
void Shape(Buffer& buf, double peak, bool fadeEdges);

/// The clip `name` of `seconds`: `fill` adds its notes into a silent buffer of that length
/// and the result is finished as by Finish, when the samples are first asked for.
std::shared_ptr<AudioClip> Later(const char* name, double seconds, double peak, bool fadeEdges,
                                 std::function<void(Buffer&)> fill);

}  // namespace tov::synth
