#include "game/frontend/stock_prize.h"

#include "game/progress/ledger.h"

void StockPrize::Grant(const char* why) const {
  add(amount);
  LogLedger(key, amount, why);
}
