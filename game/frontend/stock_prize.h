#pragma once
// A prize that adds to one stored balance (coins or a booster stock) through the progress
// store's Add.
struct StockPrize {
  void (*add)(int);
  int amount;

  /// Adds the amount; a balance at the top of the integer range stays there.
  void Grant() const;
};
