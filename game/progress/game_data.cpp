#include "game/progress/game_data.h"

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

// The bar's fill on the first level; each level passed adds to it from there.
constexpr float kFirstLevelFill = 0.12f;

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

int GameData::GetMagnets() { return Prefs::GetInt(kMagnets); }
void GameData::SetMagnets(int magnets) { Prefs::SetInt(kMagnets, magnets); }
void GameData::AddMagnets(int change) { Prefs::AddInt(kMagnets, change); }
int GameData::GetExtraTime() { return Prefs::GetInt(kExtraTime); }
void GameData::SetExtraTime(int extraTime) { Prefs::SetInt(kExtraTime, extraTime); }
void GameData::AddExtraTime(int change) { Prefs::AddInt(kExtraTime, change); }
int GameData::GetHind() { return Prefs::GetInt(kHind); }
void GameData::SetHind(int hind) { Prefs::SetInt(kHind, hind); }
void GameData::AddHind(int change) { Prefs::AddInt(kHind, change); }
int GameData::GetFreezTime() { return Prefs::GetInt(kFreezTime); }
void GameData::SetFreezTime(int freezTime) { Prefs::SetInt(kFreezTime, freezTime); }
void GameData::AddFreezTime(int change) { Prefs::AddInt(kFreezTime, change); }

int GameData::Get_Is_MagnetSelected() { return Prefs::GetInt(kMagnetSelected); }
void GameData::Set_Is_MagnetSelected(int mgtSelected) { Prefs::SetInt(kMagnetSelected, mgtSelected); }
int GameData::Get_Is_ExtraTimeSelected() { return Prefs::GetInt(kExtraTimeSelected); }
void GameData::Set_Is_ExtraTimeSelected(int extraTmSelected) { Prefs::SetInt(kExtraTimeSelected, extraTmSelected); }

int GameData::GetDragTutorial() { return Prefs::GetInt(kDragTutorial); }
void GameData::SetDragTutorial(int done) { Prefs::SetInt(kDragTutorial, done); }

int GameData::GetCoins() { return Prefs::GetInt(kCoins); }
namespace {
unsigned gCoinsChanges = 0;
}  // namespace

void GameData::SetCoins(int coins) {
  Prefs::SetInt(kCoins, coins);
  ++gCoinsChanges;
}
void GameData::AddCoins(int change) {
  Prefs::AddInt(kCoins, change);
  ++gCoinsChanges;
}
unsigned GameData::CoinsChanges() { return gCoinsChanges; }
