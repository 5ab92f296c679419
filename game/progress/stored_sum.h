#pragma once
// The one sum for stored integers (coins, booster stocks, the level index): every
// read-modify-write of one goes through it. Stored values are 32-bit, and a sum past
// either end stays at that end, so a player with the most coins keeps them and a stock at
// the bottom cannot wrap round to the top.
//
//   GameData::SetCoins(StoredSum(GameData::GetCoins(), 100));
#include <algorithm>
#include <cstdint>
#include <limits>

/// `stored + change`, held to the 32-bit range.
constexpr int StoredSum(int stored, int change) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  return static_cast<int>(std::clamp(int64_t{stored} + change, lo, hi));
}

/// The level number the player sees for a stored 0-based index: index + 1, also for the
/// last index the store can hold.
constexpr int64_t ShownLevelNumber(int index) { return int64_t{index} + 1; }
