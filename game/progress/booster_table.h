#pragma once
// The boosters, one row each. The store, the reward table, the shop, both wheels, the
// scenes' icons and the tools read a booster's keys, names and texts here, so a new
// booster is a new row (and its own component and content), not an edit of every list.
//
//   const BoosterRow& row = BoosterOf(Booster::Hint);   // row.stockKey == "Hind"
//   for (const BoosterRow& row : kBoosters) ...          // hint, freeze, magnet, extra time
//
// Rows are in the order lists show them (the tools' key lists, the monkey's ledger).
#include <array>
#include <cstddef>
#include <string_view>

/// A booster. Its number is its icon's index in the shop (ShopHandler::OpenShopFor), a
/// numbering scenarios use: a new booster takes the next number.
enum class Booster { Magnet = 0, ExtraTime = 1, Hint = 2, Freeze = 3 };

struct BoosterRow {
  Booster kind;
  /// Its name in content (boosters.json) and on the command line (--select).
  std::string_view name;
  /// Its name in the scenes' object names ("HintButton", a prize picture "Hint").
  const char* tag;
  /// The stored stock, spelt as on players' devices: changing one loses every stock.
  const char* stockKey;
  /// The stored pre-selection for the next level (home page); nullptr when the booster is
  /// used in a level only.
  const char* selectKey = nullptr;
  /// The reward kind a shop video grants one of it for; also the shop icon's name.
  std::string_view rewardKind;
  /// The sprite recipe of its icon.
  const char* icon;
  /// Its name on prize pictures and tiles ("1 HINT").
  const char* title;
  /// The shop's line while it offers this booster.
  const char* offer;
};

inline constexpr BoosterRow kBoosters[] = {
    {.kind = Booster::Hint, .name = "hint", .tag = "Hint", .stockKey = "Hind", .rewardKind = "Hind", .icon = "hint", .title = "HINT",
     .offer = "Watch a video: +1 hint"},
    {.kind = Booster::Freeze, .name = "freeze", .tag = "Freeze", .stockKey = "FreezTime", .rewardKind = "Freeze", .icon = "freeze",
     .title = "FREEZE", .offer = "Watch a video: +1 freeze"},
    {.kind = Booster::Magnet, .name = "magnet", .tag = "Magnet", .stockKey = "magnets", .selectKey = "MgntSelected", .rewardKind = "Magnet",
     .icon = "magnet", .title = "MAGNET", .offer = "Watch a video: +1 magnet"},
    {.kind = Booster::ExtraTime, .name = "extratime", .tag = "ExtraTime", .stockKey = "ExtraTime", .selectKey = "ExtraTimeSelected",
     .rewardKind = "Time", .icon = "extraTime", .title = "EXTRA TIME", .offer = "Watch a video: +1 extra time"},
};
inline constexpr size_t kBoosterCount = std::size(kBoosters);

/// The row of `kind`.
constexpr const BoosterRow& BoosterOf(Booster kind) {
  for (const BoosterRow& row : kBoosters)
    if (row.kind == kind) return row;
  return kBoosters[0];  // unreachable: every kind has a row (checked in booster_table.cpp)
}

/// The booster whose shop icon is `index` (its number), or nullptr.
const BoosterRow* BoosterAtShopIndex(int index);
/// The booster a shop video of `rewardKind` grants, or nullptr.
const BoosterRow* BoosterForReward(std::string_view rewardKind);
/// The booster called `name` in content and on the command line, or nullptr.
const BoosterRow* BoosterNamed(std::string_view name);

/// Every booster's name, in the table's order: what content may list.
inline constexpr std::array<std::string_view, kBoosterCount> kBoosterNames = [] {
  std::array<std::string_view, kBoosterCount> out{};
  for (size_t i = 0; i < kBoosterCount; ++i) out[i] = kBoosters[i].name;
  return out;
}();
