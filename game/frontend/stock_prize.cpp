#include "game/frontend/stock_prize.h"

#include <cstdint>

void StockPrize::Grant() const {
  set(static_cast<int>(static_cast<uint32_t>(get()) + static_cast<uint32_t>(amount)));
}
