#include "game/ads/reward_dispatch.h"

#include <string_view>

#include "game/frontend/home_page.h"
#include "game/frontend/shop_handler.h"
#include "game/frontend/spin_video.h"
#include "game/play/game_manager.h"
#include "game/progress/game_data.h"
#include "game/progress/ledger.h"
#include "platform/core/log.h"

namespace {

void RefreshHomeBoosters() {
  if (HomePage::instance) HomePage::instance->UpdateMagnetAndExtranTime();
}

void RefreshLevelBoosters() {
  if (GameManager::instance) GameManager::instance->UpdateHindAndFreez();
}

// One more of a booster; then every live page that shows booster counts shows it (the
// magnet has a badge at home and in a level), and the shop that asked takes presses again.
struct StockRow {
  std::string_view kind;
  /// The stored key, for the ledger line.
  const char* key;
  void (*add)(int);
};

constexpr StockRow kStocks[] = {
    {"Magnet", "magnets", GameData::AddMagnets},
    {"Time", "ExtraTime", GameData::AddExtraTime},
    {"Hind", "Hind", GameData::AddHind},
    {"Freeze", "FreezTime", GameData::AddFreezTime},
};

// Uses the kind up; true when it was `kind`.
bool Take(std::string_view kind) {
  if (GameData::RewardType != kind) return false;
  GameData::RewardType = "none";
  tov::Log::Write("reward granted: " + std::string(kind));
  return true;
}

}  // namespace

bool GrantPendingReward() {
  // In this order: the wheel, the level's two rewards, then the four stocks.
  if (Take("Spin")) {
    GrantSpinReward();
    return true;
  }
  if (Take("ExtraTime")) {
    if (GameManager::instance) GameManager::instance->ExtraTimeReward();
    return true;
  }
  if (Take("EarnedCoins_X2")) {
    if (GameManager::instance) GameManager::instance->DoubleCoinsReward();
    return true;
  }
  for (const StockRow& row : kStocks) {
    if (!Take(row.kind)) continue;
    row.add(1);
    LogLedger(row.key, 1, "video in the shop");
    RefreshHomeBoosters();
    RefreshLevelBoosters();
    // Only the shop asks for these kinds: its panel says the booster came, and its video
    // button takes presses again.
    if (ShopHandler::instance) {
      ShopHandler::instance->ShowGrant();
      ShopHandler::instance->GrantLanded();
    }
    return true;
  }
  return false;
}
