#pragma once
// The sum for stored integers (the level index) that a caller works out itself, inside a
// Prefs::Transaction so that it is atomic across processes; plain adds to coins and stocks
// are GameData's Add, which sums the same way in the database. Stored values are 32-bit,
// and a sum past either end stays at that end, so a player with the most coins keeps them
// and a stock at the bottom cannot wrap round to the top.
//
//   tov::Prefs::Transaction t;
//   GameData::SetLevel(StoredSum(GameData::GetLevel(), 1));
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
