#pragma once
// A sound: a name, its length, and optionally its samples for the real mixer.
#include <memory>
#include <string>
#include <vector>

namespace tov {

struct AudioClip {
  std::string name{};
  /// Length in seconds; 0 when unknown (such a clip ends at once on back ends without samples).
  float duration = 0.0f;
  /// Mono PCM in -1..1; empty for clips that exist only by name (headless runs).
  std::vector<float> samples{};
  int sampleRate = 0;

  bool hasSamples() const { return !samples.empty() && sampleRate > 0; }

  /// A clip known only by name and length.
  static std::shared_ptr<AudioClip> Named(std::string name, float duration);
  /// A clip with samples; its duration follows from them.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int sampleRate);
};

}  // namespace tov
