#pragma once
// The engine's random source: seedable, identical on every platform (our own generator and
// range mapping, not the standard library's distributions).
#include <cstdint>

namespace tov {

class Random {
 public:
  static void InitState(uint64_t seed);
  /// Uniform integer in [minInclusive, maxExclusive); returns minInclusive for an empty range.
  static int Range(int minInclusive, int maxExclusive);
  /// Uniform float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  /// Uniform float in [0, 1].
  static float value();
  static uint32_t NextU32();
};

/// A generator of its own, for content that must not disturb the global stream.
class Pcg32 {
 public:
  explicit Pcg32(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t Next();
  int Range(int minInclusive, int maxExclusive);
  float Unit();  // [0, 1]

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 1;
};

}  // namespace tov
