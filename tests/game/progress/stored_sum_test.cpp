// The one sum for stored integers: held to the 32-bit range at both ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/progress/stored_sum.h"

namespace {

// Both ends come from int32_t itself, so the cases follow the stored type's range and not a
// typed-in number.
constexpr int kMax = std::numeric_limits<int32_t>::max();
constexpr int kMin = std::numeric_limits<int32_t>::min();

TEST(StoredSumTest, SumsPastEitherEndStayAtThatEnd) {
  struct Case {
    int stored, change, sum;
  };
  // kMax - 50 plus 100 would end 50 past the top, so kMax is expected. kMax plus kMin is -1,
  // inside the range, and must come back unclamped.
  for (Case c : {Case{100, 100, 200}, Case{-5, -1, -6}, Case{kMax - 50, 100, kMax}, Case{kMax, 1, kMax}, Case{kMax, kMax, kMax},
                 Case{kMin, -1, kMin}, Case{kMin, kMin, kMin}, Case{kMax, kMin, -1}, Case{kMin + 1, -1, kMin},
                 Case{kMax, -100, kMax - 100}}) {
    EXPECT_EQ(StoredSum(c.stored, c.change), c.sum) << c.stored << " + " << c.change;
  }
}

TEST(StoredSumTest, TheLargestIndexShowsItsLevelNumber) {
  EXPECT_EQ(ShownLevelNumber(0), 1);
  // Widened before adding, since kMax + 1 does not fit an int.
  EXPECT_EQ(ShownLevelNumber(kMax), int64_t{kMax} + 1);
}

}  // namespace
