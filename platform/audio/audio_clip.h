#pragma once
// A sound: a name, its length, and optionally its samples for the real mixer.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tov {

class AudioClip {
 public:
  std::string name{};
  /// Length in seconds; 0 when unknown (such a clip ends at once on back ends without samples).
  float duration = 0.0f;
  int sampleRate = 0;

  bool hasSamples() const { return sampleCount_ > 0 && sampleRate > 0; }
  size_t sampleCount() const { return sampleCount_; }
  /// Mono PCM in -1..1; empty for clips that exist only by name (headless runs). A clip made
  /// with Later computes them on the first call, from any thread, once.
  const std::vector<float>& samples() const;

  /// A clip known only by name and length.
  static std::shared_ptr<AudioClip> Named(std::string name, float duration);
  /// A clip with samples; its duration follows from them.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int sampleRate);
  /// A clip of `sampleCount` samples that `make` computes when they are first asked for:
  /// a run that plays nothing (headless) never pays for them, and a window can make them
  /// away from its first frames. `make` must give exactly `sampleCount` samples.
  static std::shared_ptr<AudioClip> Later(std::string name, size_t sampleCount, int sampleRate,
                                          std::function<std::vector<float>()> make);

 private:
  size_t sampleCount_ = 0;
  std::function<std::vector<float>()> make_;
  mutable std::once_flag made_;
  mutable std::vector<float> samples_;
};

}  // namespace tov
