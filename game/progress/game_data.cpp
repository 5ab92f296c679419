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
constexpr const char* kMagnets = "magnets";
constexpr const char* kExtraTime = "ExtraTime";
constexpr const char* kHind = "Hind";
constexpr const char* kFreezTime = "FreezTime";
constexpr const char* kMagnetSelected = "MgntSelected";
constexpr const char* kExtraTimeSelected = "ExtraTimeSelected";
constexpr const char* kCoins = "Coins";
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

int GameData::GetMagnets() { return Balance(kMagnets); }
void GameData::SetMagnets(int magnets) { Prefs::SetInt(kMagnets, magnets); }
void GameData::AddMagnets(int change) { AddToBalance(kMagnets, change); }
int GameData::GetExtraTime() { return Balance(kExtraTime); }
void GameData::SetExtraTime(int extraTime) { Prefs::SetInt(kExtraTime, extraTime); }
void GameData::AddExtraTime(int change) { AddToBalance(kExtraTime, change); }
int GameData::GetHind() { return Balance(kHind); }
void GameData::SetHind(int hind) { Prefs::SetInt(kHind, hind); }
void GameData::AddHind(int change) { AddToBalance(kHind, change); }
int GameData::GetFreezTime() { return Balance(kFreezTime); }
void GameData::SetFreezTime(int freezTime) { Prefs::SetInt(kFreezTime, freezTime); }
void GameData::AddFreezTime(int change) { AddToBalance(kFreezTime, change); }

int GameData::Get_Is_MagnetSelected() { return Selection(kMagnetSelected, GetMagnets()); }
void GameData::Set_Is_MagnetSelected(int mgtSelected) { Prefs::SetInt(kMagnetSelected, mgtSelected); }
int GameData::Get_Is_ExtraTimeSelected() { return Selection(kExtraTimeSelected, GetExtraTime()); }
void GameData::Set_Is_ExtraTimeSelected(int extraTmSelected) { Prefs::SetInt(kExtraTimeSelected, extraTmSelected); }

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
