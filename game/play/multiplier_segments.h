#pragma once
// The coin multiplier's bar: seven segments, left to right along the pointer's local x,
// paying x2 x3 x4 x5 x4 x3 x2. The level controller reads the factor under the pointer; the
// scene draws the same segments.
#include <iterator>

struct MultiplierSegment {
  float lo, hi;
  /// Whether x = lo belongs to the segment (x = hi never does).
  bool loInclusive;
  int factor;
};

inline constexpr MultiplierSegment kMultiplierSegments[] = {
    {-290, -215, false, 2}, {-215, -125, true, 3}, {-125, -40, true, 4}, {-40, 40, true, 5},
    {40, 125, false, 4},    {125, 215, true, 3},   {215, 290, true, 2},
};

/// The index of the segment under local x, tried left to right; -1 off the bar and at
/// x = 40 exactly, where the pointer changes nothing.
constexpr int MultiplierSegmentAt(float x) {
  for (int i = 0; i < static_cast<int>(std::size(kMultiplierSegments)); ++i) {
    const MultiplierSegment& s = kMultiplierSegments[i];
    bool aboveLo = s.loInclusive ? x >= s.lo : x > s.lo;
    if (aboveLo && x < s.hi) return i;
  }
  return -1;
}
