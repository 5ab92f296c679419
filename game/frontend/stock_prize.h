#pragma once
// A prize that adds to one stored balance, a booster's stock or the coins, through the
// progress store's Add.
#include <optional>

#include "game/progress/booster_table.h"

struct StockPrize {
  /// The booster whose stock it adds to; none: the coins.
  std::optional<Booster> booster;
  int amount;

  /// The stored key, for the ledger line.
  const char* Key() const;
  /// Adds the amount (a balance at the top of the integer range stays there) and writes
  /// its ledger line, `why` saying which wheel paid.
  void Grant(const char* why) const;
};
