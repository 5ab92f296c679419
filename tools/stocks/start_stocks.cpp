#include "tools/stocks/start_stocks.h"

#include <charconv>
#include <limits>

#include "platform/prefs/prefs_store.h"

namespace {

// The stored keys --give may write: the four booster stocks and the coin balance.
constexpr std::string_view kGiveKeys[] = {"Hind", "FreezTime", "magnets", "ExtraTime", "Coins"};

struct Selection {
  std::string_view name, key, stock;
};
constexpr Selection kSelections[] = {{"magnet", "MgntSelected", "magnets"}, {"extratime", "ExtraTimeSelected", "ExtraTime"}};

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
std::string Names(const std::string_view (&names)[N]) {
  std::string out;
  for (std::string_view n : names) out += (out.empty() ? "" : ", ") + std::string(n);
  return out;
}

}  // namespace

std::string StartStocks::AddGive(std::string_view list) {
  std::vector<std::pair<std::string, int32_t>> parsed;
  for (std::string_view entry : Split(list)) {
    size_t eq = entry.find('=');
    std::string_view name = entry.substr(0, eq), number = eq == std::string_view::npos ? "" : entry.substr(eq + 1);
    bool known = false;
    for (std::string_view key : kGiveKeys) known = known || key == name;
    if (eq == std::string_view::npos || !known)
      return "--give wants NAME=N entries with NAME one of " + Names(kGiveKeys) + ", got " + Quoted(entry);
    int32_t value = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || ec != std::errc() || end != number.data() + number.size() || value < 0)
      return "--give: " + std::string(name) + " wants a whole number from 0 to " +
             std::to_string(std::numeric_limits<int32_t>::max()) + ", got " + Quoted(number);
    parsed.emplace_back(std::string(name), value);
  }
  values.insert(values.end(), parsed.begin(), parsed.end());
  return {};
}

std::string StartStocks::AddSelect(std::string_view list) {
  std::vector<std::pair<std::string, int32_t>> parsed;
  for (std::string_view entry : Split(list)) {
    const Selection* found = nullptr;
    for (const Selection& s : kSelections)
      if (s.name == entry) found = &s;
    if (!found) return "--select wants a list of magnet and extratime, got " + Quoted(entry);
    parsed.emplace_back(std::string(found->key), 1);
  }
  values.insert(values.end(), parsed.begin(), parsed.end());
  return {};
}

void StartStocks::AddRelaxed() { values.emplace_back("RelaxedMode", 1); }

std::string StartStocks::CheckAgainst(tov::PrefsStore& store) const {
  for (const Selection& s : kSelections) {
    bool selected = false;
    int32_t stock = store.GetInt(s.stock);
    for (const auto& [key, value] : values) {
      if (key == s.key) selected = true;
      if (key == s.stock) stock = value;
    }
    if (selected && stock <= 0)
      return "--select " + std::string(s.name) + " needs one in stock: add --give " + std::string(s.stock) + "=1";
  }
  return {};
}

bool StartStocks::WriteTo(tov::PrefsStore& store) const {
  bool allStored = true;
  for (const auto& [key, value] : values) allStored = store.SetInt(key, value) && allStored;
  return allStored;
}
