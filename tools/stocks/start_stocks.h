#pragma once
// Booster stocks and pre-selections written before the game starts, so that a player or a
// test can try every booster without earning it first:
//
//   tovarin --give Hind=3,FreezTime=2,magnets=1     the stocks (and "Coins") by their stored keys
//   tovarin --select magnet,extratime               the home page's two pre-selections
//   tovarin --relaxed                               the home page's relaxed switch turned on
//
// Everything given is checked before anything is written; a bad list names the entry that
// is wrong and writes nothing. As on the home page, a booster is selected only with a stock
// above 0 (given in the same command or already stored), so a selection never takes the
// stock below 0.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tov {
class PrefsStore;
}

struct StartStocks {
  /// Stored keys and the values to write, in the order given.
  std::vector<std::pair<std::string, int32_t>> values;

  /// Adds the entries of a --give list ("Hind=3,FreezTime=2"); "" on success, else the error.
  std::string AddGive(std::string_view list);
  /// Adds the flags of a --select list ("magnet,extratime"); "" on success, else the error.
  std::string AddSelect(std::string_view list);
  /// Turns the relaxed switch on ("RelaxedMode" 1): the levels then run with no countdown.
  void AddRelaxed();

  bool Empty() const { return values.empty(); }
  /// "" when every selected booster has a stock above 0 in `store` once the given values are
  /// written, else the error naming the booster.
  std::string CheckAgainst(tov::PrefsStore& store) const;
  /// Writes every value into `store`; false if a write did not reach the disk.
  bool WriteTo(tov::PrefsStore& store) const;
};
