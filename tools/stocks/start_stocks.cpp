/*
 * Turns comma-separated command-line lists into stored keys and values, holds them in `values`,
 * and writes them to the preferences store. Both list parsers fill a local vector first and append
 * it only when the whole list is good. CheckAgainst judges the collected values on top of what the
 * store holds, so it belongs after the last Add call and before WriteTo, which does no checking
 * itself.
 */
#include "tools/stocks/start_stocks.h"

#include <array>
#include <charconv>
#include <limits>

#include "game/progress/booster_table.h"
#include "game/progress/game_data.h"
#include "platform/prefs/prefs_store.h"

namespace {

// The stored keys --give may write: every booster's stock, then the coin balance.
constexpr std::array<std::string_view, kBoosterCount + 1> kGiveKeys = [] {
  // One slot more than there are boosters: the coin key takes the last, at index kBoosterCount.
  std::array<std::string_view, kBoosterCount + 1> out{};
  for (size_t i = 0; i < kBoosterCount; ++i) out[i] = kBoosters[i].stockKey;
  out[kBoosterCount] = GameData::kCoinsKey;
  return out;
}();

// The boosters --select may pick: those with a stored pre-selection.
std::vector<const BoosterRow*> Selectable() {
  std::vector<const BoosterRow*> out;
  for (const BoosterRow& row : kBoosters)
    if (row.selectKey) out.push_back(&row);
  return out;
}

// "magnet and extratime" (or "a, b and c").
std::string SelectableNames() {
  const std::vector<const BoosterRow*> rows = Selectable();
  std::string out;
  for (size_t i = 0; i < rows.size(); ++i)
    out += (i == 0 ? "" : i + 1 == rows.size() ? " and " : ", ") + std::string(rows[i]->name);
  return out;
}

// Keeps empty pieces: "a,,b" gives "a", "" and "b", and an empty list gives one empty entry, so a
// stray comma reaches the caller's checks. The views point into `list`.
std::vector<std::string_view> Split(std::string_view list) {
  std::vector<std::string_view> out;
  size_t from = 0;
  for (;;) {
    size_t comma = list.find(',', from);
    out.push_back(list.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
    if (comma == std::string_view::npos) return out;
    from = comma + 1;
  }
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

template <size_t N>
std::string Names(const std::array<std::string_view, N>& names) {
  std::string out;
  for (std::string_view n : names) out += (out.empty() ? "" : ", ") + std::string(n);
  return out;
}

}  // namespace

std::string StartStocks::AddGive(std::string_view list) {
  std::vector<std::pair<std::string, int32_t>> parsed;
  for (std::string_view entry : Split(list)) {
    size_t eq = entry.find('=');
    // With no '=', `eq` is npos and `eq + 1` would wrap to 0, taking the whole entry as the
    // number; hence the explicit empty string.
    std::string_view name = entry.substr(0, eq), number = eq == std::string_view::npos ? "" : entry.substr(eq + 1);
    bool known = false;
    for (std::string_view key : kGiveKeys) known = known || key == name;
    if (eq == std::string_view::npos || !known)
      return "--give wants NAME=N entries with NAME one of " + Names(kGiveKeys) + ", got " + Quoted(entry);
    int32_t value = 0;
    // from_chars stops at the first character that doesn't fit, so "3x" parses as 3 with `end`
    // short of the text's end. 2147483648 sets `ec`, and "-1" parses and is caught by the sign
    // test.
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || ec != std::errc() || end != number.data() + number.size() || value < 0)
      return "--give: " + std::string(name) + " wants a whole number from 0 to " +
             std::to_string(std::numeric_limits<int32_t>::max()) + ", got " + Quoted(number);
    parsed.emplace_back(std::string(name), value);
  }
  // Reached only when every entry parsed, so an error leaves `values` as it was.
  values.insert(values.end(), parsed.begin(), parsed.end());
  return {};
}

std::string StartStocks::AddSelect(std::string_view list) {
  std::vector<std::pair<std::string, int32_t>> parsed;
  for (std::string_view entry : Split(list)) {
    const BoosterRow* found = BoosterNamed(entry);
    if (!found || !found->selectKey) return "--select wants a list of " + SelectableNames() + ", got " + Quoted(entry);
    parsed.emplace_back(found->selectKey, 1);
  }
  values.insert(values.end(), parsed.begin(), parsed.end());
  return {};
}

void StartStocks::AddRelaxed() { values.emplace_back("RelaxedMode", 1); }

std::string StartStocks::CheckAgainst(tov::PrefsStore& store) const {
  for (const BoosterRow* row : Selectable()) {
    // Starts from the stored stock and lets given values replace it in order, as WriteTo will.
    // With 0 stored, a given 1 passes; given 3 and then 0 for the same key, the stock counts as 0.
    bool selected = false;
    int32_t stock = store.GetInt(row->stockKey);
    for (const auto& [key, value] : values) {
      if (key == row->selectKey) selected = true;
      if (key == row->stockKey) stock = value;
    }
    if (selected && stock <= 0)
      return "--select " + std::string(row->name) + " needs one in stock: add --give " + row->stockKey + "=1";
  }
  return {};
}

bool StartStocks::WriteTo(tov::PrefsStore& store) const {
  bool allStored = true;
  // SetInt stands before `&&` so that one failed write doesn't skip the remaining ones.
  for (const auto& [key, value] : values) allStored = store.SetInt(key, value) && allStored;
  return allStored;
}
