/*
 * Pays by one read, one capped sum and one write, so `get` and `set` must name the same balance.
 */
#include "game/frontend/stock_prize.h"

#include "game/progress/stored_sum.h"

void StockPrize::Grant() const { set(StoredSum(get(), amount)); }
