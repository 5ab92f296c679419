#include "game/ads/reward_dispatch.h"

#include <string_view>

#include "game/frontend/home_page.h"
#include "game/frontend/shop_handler.h"
#include "game/frontend/spin_video.h"
#include "game/play/game_manager.h"
#include "game/progress/booster_table.h"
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

// The level's and the wheel's own kinds, granted before any booster's.
constexpr std::string_view kOwnKinds[] = {"Spin", "ExtraTime", "EarnedCoins_X2"};
constexpr bool BoosterKindsFree() {
  for (const BoosterRow& row : kBoosters)
    for (std::string_view own : kOwnKinds)
      if (row.rewardKind == own || row.rewardKind == "none" || row.rewardKind.empty()) return false;
  return true;
}
static_assert(BoosterKindsFree(), "a booster's reward kind is taken by another reward");

// Uses the kind up; true when it was `kind`.
bool Take(std::string_view kind) {
  if (GameData::RewardType != kind) return false;
  GameData::RewardType = "none";
  tov::Log::Write("reward granted: " + std::string(kind));
  return true;
}

}  // namespace

bool GrantPendingReward() {
  // In this order: the wheel, the level's two rewards, then the boosters' stocks.
  if (Take(kOwnKinds[0])) {
    GrantSpinReward();
    return true;
  }
  if (Take(kOwnKinds[1])) {
    if (GameManager::instance) GameManager::instance->ExtraTimeReward();
    return true;
  }
  if (Take(kOwnKinds[2])) {
    if (GameManager::instance) GameManager::instance->DoubleCoinsReward();
    return true;
  }
  // One more of a booster; then every live page that shows booster counts shows it (the
  // magnet has a badge at home and in a level), and the shop that asked takes presses again.
  for (const BoosterRow& row : kBoosters) {
    if (!Take(row.rewardKind)) continue;
    GameData::AddStock(row.kind, 1);
    LogLedger(row.stockKey, 1, "video in the shop");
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
