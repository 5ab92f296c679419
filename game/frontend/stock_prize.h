#pragma once
// A prize that adds to one stored balance (coins or a booster stock), read-modify-write
// through the progress store.
struct StockPrize {
  int (*get)();
  void (*set)(int);
  int amount;

  /// Adds the amount; a balance at the top of the integer range wraps instead of
  /// overflowing, as every coin sum of the game does.
  void Grant() const;
};
