#include "game/frontend/stock_prize.h"

void StockPrize::Grant() const { add(amount); }
