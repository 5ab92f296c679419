/*
 * Grant picks the balance by whether `booster` is set, adds to it, then logs the same amount under
 * Key().
 */
#include "game/frontend/stock_prize.h"

#include "game/progress/game_data.h"
#include "game/progress/ledger.h"

const char* StockPrize::Key() const { return booster ? BoosterOf(*booster).stockKey : GameData::kCoinsKey; }

void StockPrize::Grant(const char* why) const {
  if (booster) GameData::AddStock(*booster, amount);
  else GameData::AddCoins(amount);
  LogLedger(Key(), amount, why);
}
