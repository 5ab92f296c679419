#include "game/progress/game_data.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "platform/prefs/prefs.h"

using tov::Prefs;

// Stored integers are 32-bit; int is that on every platform we build for.
static_assert(std::is_same_v<int, std::int32_t>);

namespace {

// Keys as stored on players' devices: changing one loses that value for everybody.
constexpr const char* kLevel = "Level";
constexpr const char* kPercentageLevel = "PercentageLevel";
constexpr const char* kMusic = "music";
constexpr const char* kDate = "Date";
constexpr const char* kDate2 = "Date2";
// (The boosters' stocks and selections are in their rows, booster_table.h.)
constexpr const char* kCoins = GameData::kCoinsKey;
constexpr const char* kDragTutorial = "DragTutorial";
constexpr const char* kRelaxedMode = "RelaxedMode";

// The bar's fill on the first level; each level passed adds to it from there.
constexpr float kFirstLevelFill = 0.12f;

// A balance stored below 0 (by an older build, or edited by hand) is none: it reads as 0,
// so it shows as none and nothing spends from it.
int Balance(const char* key) { return std::max(0, Prefs::GetInt(key)); }

// A change to a balance stored below 0 starts from none, as the balance reads.
void AddToBalance(const char* key, int change) {
  if (Prefs::GetInt(key) < 0) Prefs::SetInt(key, 0);
  Prefs::AddInt(key, change);
}

// A selection for the next level counts only with a stock to spend.
int Selection(const char* key, int stock) { return Prefs::GetInt(key) == 1 && stock > 0 ? 1 : 0; }

}  // namespace

std::string GameData::RewardType;

int GameData::GetLevel() { return Prefs::GetInt(kLevel); }
void GameData::SetLevel(int level) { Prefs::SetInt(kLevel, level); }

float GameData::GetPercentageLevel() {
  // Starting over at level 0 (fresh install or after the last level) restarts the bar.
  if (GetLevel() == 0) {
    SetPercentageLevel(kFirstLevelFill);
    return kFirstLevelFill;
  }
  return Prefs::GetFloat(kPercentageLevel);
}
void GameData::SetPercentageLevel(float level) { Prefs::SetFloat(kPercentageLevel, level); }

int GameData::GetSound() { return Prefs::GetInt(kMusic); }
void GameData::SetSound(int music) { Prefs::SetInt(kMusic, music); }

std::string GameData::GetDate() { return Prefs::GetString(kDate); }
void GameData::SetDate(std::string_view date) { Prefs::SetString(kDate, date); }
std::string GameData::GetDate2() { return Prefs::GetString(kDate2); }
void GameData::SetDate2(std::string_view date) { Prefs::SetString(kDate2, date); }

int GameData::GetStock(Booster booster) { return Balance(BoosterOf(booster).stockKey); }
void GameData::SetStock(Booster booster, int stock) { Prefs::SetInt(BoosterOf(booster).stockKey, stock); }
void GameData::AddStock(Booster booster, int change) { AddToBalance(BoosterOf(booster).stockKey, change); }

int GameData::GetSelected(Booster booster) {
  const char* key = BoosterOf(booster).selectKey;
  return key ? Selection(key, GetStock(booster)) : 0;
}
void GameData::SetSelected(Booster booster, int selected) {
  if (const char* key = BoosterOf(booster).selectKey) Prefs::SetInt(key, selected);
}

int GameData::GetMagnets() { return GetStock(Booster::Magnet); }
void GameData::SetMagnets(int magnets) { SetStock(Booster::Magnet, magnets); }
void GameData::AddMagnets(int change) { AddStock(Booster::Magnet, change); }
int GameData::GetExtraTime() { return GetStock(Booster::ExtraTime); }
void GameData::SetExtraTime(int extraTime) { SetStock(Booster::ExtraTime, extraTime); }
void GameData::AddExtraTime(int change) { AddStock(Booster::ExtraTime, change); }
int GameData::GetHind() { return GetStock(Booster::Hint); }
void GameData::SetHind(int hind) { SetStock(Booster::Hint, hind); }
void GameData::AddHind(int change) { AddStock(Booster::Hint, change); }
int GameData::GetFreezTime() { return GetStock(Booster::Freeze); }
void GameData::SetFreezTime(int freezTime) { SetStock(Booster::Freeze, freezTime); }
void GameData::AddFreezTime(int change) { AddStock(Booster::Freeze, change); }

int GameData::Get_Is_MagnetSelected() { return GetSelected(Booster::Magnet); }
void GameData::Set_Is_MagnetSelected(int mgtSelected) { SetSelected(Booster::Magnet, mgtSelected); }
int GameData::Get_Is_ExtraTimeSelected() { return GetSelected(Booster::ExtraTime); }
void GameData::Set_Is_ExtraTimeSelected(int extraTmSelected) { SetSelected(Booster::ExtraTime, extraTmSelected); }

int GameData::GetDragTutorial() { return Prefs::GetInt(kDragTutorial); }
void GameData::SetDragTutorial(int done) { Prefs::SetInt(kDragTutorial, done); }

int GameData::GetRelaxedMode() { return Prefs::GetInt(kRelaxedMode); }
void GameData::SetRelaxedMode(int relaxed) { Prefs::SetInt(kRelaxedMode, relaxed); }

int GameData::GetCoins() { return Balance(kCoins); }
namespace {
unsigned gCoinsChanges = 0;
}  // namespace

void GameData::SetCoins(int coins) {
  Prefs::SetInt(kCoins, coins);
  ++gCoinsChanges;
}
void GameData::AddCoins(int change) {
  AddToBalance(kCoins, change);
  ++gCoinsChanges;
}
unsigned GameData::CoinsChanges() { return gCoinsChanges; }
