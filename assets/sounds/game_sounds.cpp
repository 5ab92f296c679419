/*
 * Builds each clip as a recipe: a clip function hands Later a name, a length in seconds and a
 * lambda, and the lambda mixes its sound into the buffer it is given. Notes are added on top of
 * what is already there, so layers such as a chord and its melody simply sum. Noise is seeded with
 * a constant, which keeps the samples repeatable. ByName maps a clip's name to the function that
 * builds it, and ClipNames lists the names it accepts.
 */
#include "assets/sounds/game_sounds.h"

#include <cmath>

#include "platform/audio/synth.h"

namespace sounds {

using tov::AudioClip;
using namespace tov::synth;

std::shared_ptr<AudioClip> Click() {
  return Later("click", 0.05, 0.7, true, [](Buffer& b) {
    AddNote(b, 0, 0.05, 1900, 1.0, 0.001, 0.012, [](double p) { return std::sin(p); });
    Noise noise(7);
    // Adds a burst of noise to the attack that falls in a straight line from 0.4 to nothing over 4
    // ms, so it ends without a step.
    for (size_t i = 0; i < Samples(0.004); ++i) b[i] += static_cast<float>(0.4 * noise.Next() * (1.0 - static_cast<double>(i) / static_cast<double>(Samples(0.004))));
  });
}

std::shared_ptr<AudioClip> ClockTick() {
  // A wooden knock: two inharmonic partials that die within a tenth of a second, over a
  // soft low thump, so a tick a second reads as a clock and not as a button.
  return Later("tick", 0.12, 0.8, true, [](Buffer& b) {
    AddNote(b, 0, 0.12, 1320, 0.7, 0.001, 0.018, [](double p) { return std::sin(p); });
    AddNote(b, 0, 0.12, 2870, 0.35, 0.001, 0.009, [](double p) { return std::sin(p); });
    AddNote(b, 0, 0.12, 180, 0.5, 0.002, 0.03, [](double p) { return std::sin(p); });
  });
}

std::shared_ptr<AudioClip> ErrorBuzz() {
  return Later("error", 0.22, 0.6, true, [](Buffer& b) {
    // Two tones 7 Hz apart beat against each other about every 143 ms, which gives the buzz its
    // roughness; tanh flattens the wave's peaks for more grit.
    for (double hz : {140.0, 147.0})
      AddNote(b, 0, 0.22, hz, 0.5, 0.008, 0.12, [](double p) { return std::tanh(2.5 * Squareish(p, 6)); });
  });
}

std::shared_ptr<AudioClip> MatchChime() {
  return Later("match", 0.6, 0.75, true, [](Buffer& b) {
    AddNote(b, 0.0, 0.6, MidiHz(88), 0.8, 0.003, 0.18, Bell);
    // Starts 90 ms after the first bell, seven semitones higher, and ends with the clip: 0.09 +
    // 0.51 = 0.6.
    AddNote(b, 0.09, 0.51, MidiHz(95), 0.7, 0.003, 0.22, Bell);
  });
}

std::shared_ptr<AudioClip> Coin() {
  return Later("coin", 0.26, 0.6, true, [](Buffer& b) {
    AddNote(b, 0.0, 0.07, MidiHz(83), 0.6, 0.002, 0.2, [](double p) { return Squareish(p, 4); });
    // Begins 5 ms before the first note ends, so no gap opens between the two steps.
    AddNote(b, 0.065, 0.195, MidiHz(88), 0.6, 0.002, 0.09, [](double p) { return Squareish(p, 4); });
  });
}

std::shared_ptr<AudioClip> CelebrationBurst() {
  return Later("burst", 0.7, 0.7, true, [](Buffer& b) {
    Noise noise(11);
    // The pop: low-passed noise with a fast decay.
    double low = 0;
    for (size_t i = 0; i < b.size(); ++i) {
      double t = static_cast<double>(i) / kSampleRate;
      // A one-pole low-pass: each sample moves 18 % of the way towards the new noise value.
      low += 0.18 * (noise.Next() - low);
      b[i] += static_cast<float>(1.2 * low * Env(t, 0.002, 0.05));
    }
    // The sparkles: short high bells at scattered moments.
    for (int k = 0; k < 9; ++k) {
      // Draws from the same generator as the pop, so changing the clip's length also moves and
      // retunes the sparkles.
      double at = 0.05 + 0.06 * k + 0.02 * noise.Next();
      int note = 96 + static_cast<int>(std::lround(noise.Next() * 5.0));
      AddNote(b, at, 0.25, MidiHz(note), 0.25, 0.001, 0.05, [](double p) { return std::sin(p); });
    }
  });
}

std::shared_ptr<AudioClip> LevelComplete() {
  return Later("levelComplete", 1.8, 0.75, true, [](Buffer& b) {
    auto tone = [](double p) { return 0.7 * Triangle(p) + 0.3 * std::sin(2 * p); };
    const int run[] = {72, 76, 79, 84};
    // A C major arpeggio, one note every 0.12 s; the last one rings for 1.3 s instead of 0.3.
    for (int i = 0; i < 4; ++i) AddNote(b, 0.12 * i, i < 3 ? 0.3 : 1.3, MidiHz(run[i]), 0.6, 0.005, i < 3 ? 0.15 : 0.55, tone);
    // The chord enters with the run's last note, at 3 * 0.12 = 0.36, and fills the clip to 1.8 s.
    for (int note : {60, 64, 67})
      AddNote(b, 0.36, 1.44, MidiHz(note), 0.3, 0.04, 0.6, [](double p) { return std::sin(p) + 0.2 * std::sin(3 * p); });
  });
}

std::shared_ptr<AudioClip> MusicLoop() {
  // 16 beats at 120 per minute: C, A minor, F, G, a bar of four beats each.
  constexpr double beat = 0.5;
  // The lambda can read beat without capturing it because beat is constexpr.
  return Later("music", 16 * beat, 0.45, false, [](Buffer& b) {
    // Each bass root lies an octave below the first note of its bar's chord, such as 48 under 60.
    const int roots[4] = {48, 45, 41, 43};
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (int bar = 0; bar < 4; ++bar) {
      const double at = bar * 4 * beat;
      // Chords last 0.3 s beyond their bar to blend into the next; the last runs from 6 to 8.3 s,
      // so its end needs the wrapping.
      for (int note : chords[bar])
        AddNote(b, at, 4 * beat + 0.3, MidiHz(note), 0.12, 0.15, 1.6, [](double p) { return std::sin(p) + 0.25 * std::sin(2 * p); }, true);
      for (int k = 0; k < 4; ++k)
        AddNote(b, at + k * beat, 0.45, MidiHz(roots[bar]), 0.3, 0.005, 0.2, Triangle, true);
    }
    // A plucked tune on the major pentatonic, two notes a beat.
    const int tune[32] = {76, 79, 81, 79, 76, 74, 72, 74, 76, 72, 69, 72, 74, 76, 74, 72,
                          72, 74, 76, 81, 79, 76, 74, 72, 74, 76, 79, 76, 74, 72, 74, 79};
    // The last note starts at 31 * 0.25 = 7.75 s and lasts 0.6 s, so it wraps too.
    for (int i = 0; i < 32; ++i)
      AddNote(b, i * beat * 0.5, 0.6, MidiHz(tune[i]), 0.16, 0.003, 0.14, [](double p) { return std::sin(p) + 0.3 * std::sin(2 * p) + 0.1 * std::sin(3 * p); }, true);
  });
}

const std::vector<std::string>& ClipNames() {
  // Keep these in step with ByName: a name added here alone would get null there.
  static const std::vector<std::string> names = {"click", "tick", "error", "match", "coin", "burst", "levelComplete", "music"};
  return names;
}

std::shared_ptr<AudioClip> ByName(std::string_view name) {
  if (name == "click") return Click();
  if (name == "tick") return ClockTick();
  if (name == "error") return ErrorBuzz();
  if (name == "match") return MatchChime();
  if (name == "coin") return Coin();
  if (name == "burst") return CelebrationBurst();
  if (name == "levelComplete") return LevelComplete();
  if (name == "music") return MusicLoop();
  return nullptr;
}

}  // namespace sounds
