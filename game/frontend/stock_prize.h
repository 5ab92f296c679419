#pragma once
// A prize that adds to one stored balance (coins or a booster stock) through the progress
// store's Add.
struct StockPrize {
  void (*add)(int);
  int amount;
  /// The stored key, for the ledger line.
  const char* key;

  /// Adds the amount (a balance at the top of the integer range stays there) and writes
  /// its ledger line, `why` saying which wheel paid.
  void Grant(const char* why) const;
};
