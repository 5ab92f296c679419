/*
 * Formats ledger lines and writes them to the log; no stored balance is touched here.
 */
#include "game/progress/ledger.h"

#include "platform/core/log.h"

void LogLedger(std::string_view key, int change, std::string_view why) {
  std::string line = "ledger: ";
  line += key;
  // to_string brings its own minus sign, so only the plus is added: 100 gives "+100", -1 gives
  // "-1" and 0 gives "+0".
  line += change >= 0 ? " +" : " ";
  line += std::to_string(change);
  line += ' ';
  line += why;
  tov::Log::Write(line);
}

std::string LedgerOccasion(std::string_view what, std::string_view occasion, long long n) {
  return std::string(what) + " (" + std::string(occasion) + " " + std::to_string(n) + ")";
}
