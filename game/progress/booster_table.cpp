#include "game/progress/booster_table.h"

namespace {

constexpr bool Same(const char* a, const char* b) { return a && b && std::string_view(a) == b; }

// Each kind's number is a shop index: the numbers run from 0 without a gap, one row each.
constexpr bool ShopIndicesDense() {
  for (size_t i = 0; i < kBoosterCount; ++i) {
    int rows = 0;
    for (const BoosterRow& row : kBoosters) rows += static_cast<size_t>(row.kind) == i ? 1 : 0;
    if (rows != 1) return false;
  }
  return true;
}

// Two rows with one stored key, reward kind or name would share a stock or a grant.
constexpr bool RowsDistinct() {
  for (size_t i = 0; i < kBoosterCount; ++i)
    for (size_t j = i + 1; j < kBoosterCount; ++j) {
      const BoosterRow &a = kBoosters[i], &b = kBoosters[j];
      if (Same(a.stockKey, b.stockKey) || Same(a.selectKey, b.selectKey) || a.rewardKind == b.rewardKind || a.name == b.name)
        return false;
    }
  return true;
}

static_assert(ShopIndicesDense(), "booster kinds must number the rows 0, 1, 2, ... (the shop's icon indices)");
static_assert(RowsDistinct(), "two boosters share a stored key, a reward kind or a name");

}  // namespace

const BoosterRow* BoosterAtShopIndex(int index) {
  if (index < 0 || static_cast<size_t>(index) >= kBoosterCount) return nullptr;
  return &BoosterOf(static_cast<Booster>(index));
}

const BoosterRow* BoosterForReward(std::string_view rewardKind) {
  for (const BoosterRow& row : kBoosters)
    if (row.rewardKind == rewardKind) return &row;
  return nullptr;
}

const BoosterRow* BoosterNamed(std::string_view name) {
  for (const BoosterRow& row : kBoosters)
    if (row.name == name) return &row;
  return nullptr;
}
