#pragma once
// A prize that adds to one stored balance (coins or a booster stock), read-modify-write
// through the progress store.
struct StockPrize {
  int (*get)();
  void (*set)(int);
  int amount;

  /// Adds the amount; a balance at the top of the integer range stays there (StoredSum).
  void Grant() const;
};
