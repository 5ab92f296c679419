#pragma once
// Everything the game keeps between runs, as typed accessors over the preferences store.
// Nothing is cached: every call reads or writes the store, so all scenes see one truth.
// A change to a sum (coins, a stock) is an Add, made in the database itself so that a
// second copy of the game on the same data folder never loses it; Add holds the result to
// the stored range (as StoredSum does). Two rules hold on reading: a coin balance or booster
// stock stored below 0 reads as 0, and a booster selected for the next level reads as
// selected only while its stock is above 0. Nothing is clamped on writing.
#include <string>
#include <string_view>

#include "game/progress/booster_table.h"

class GameData {
 public:
  GameData() = delete;

  /// Zero-based index of the level the player is on ("Level").
  static int GetLevel();
  static void SetLevel(int level);
  /// Fill of the level-progress bar ("PercentageLevel"); at level 0 it is reset to 0.12.
  static float GetPercentageLevel();
  static void SetPercentageLevel(float level);
  /// Sound setting ("music"): 0 on, 1 off.
  static int GetSound();
  static void SetSound(int music);
  /// "MM/dd" of the last day the lucky spin was offered ("Date").
  static std::string GetDate();
  static void SetDate(std::string_view date);
  /// "MM/dd" of the last day the lose pop-up offered its video continue ("Date2").
  static std::string GetDate2();
  static void SetDate2(std::string_view date);

  /// A booster's stock, under its row's stored key (booster_table.h).
  static int GetStock(Booster booster);
  static void SetStock(Booster booster, int stock);
  static void AddStock(Booster booster, int change);
  /// A booster's pre-selection for the next level: 1 selected, 0 not (always 0 for a
  /// booster with no stored selection; setting one is then ignored).
  static int GetSelected(Booster booster);
  static void SetSelected(Booster booster, int selected);

  // Each booster's stock by its own name.
  static int GetMagnets();
  static void SetMagnets(int magnets);
  static void AddMagnets(int change);
  static int GetExtraTime();
  static void SetExtraTime(int extraTime);
  static void AddExtraTime(int change);
  static int GetHind();
  static void SetHind(int hind);
  static void AddHind(int change);
  static int GetFreezTime();
  static void SetFreezTime(int freezTime);
  static void AddFreezTime(int change);

  /// Home page pre-selections for the next level: 1 selected, 0 not.
  static int Get_Is_MagnetSelected();
  static void Set_Is_MagnetSelected(int mgtSelected);
  static int Get_Is_ExtraTimeSelected();
  static void Set_Is_ExtraTimeSelected(int extraTmSelected);

  /// 1 once the first level's drag hand has seen its first drop ("DragTutorial"): it shows
  /// once per install.
  static int GetDragTutorial();
  static void SetDragTutorial(int done);

  /// 1 while the home page's relaxed switch is on: the levels started then run with no
  /// countdown ("RelaxedMode"; absent or any other value: timed).
  static int GetRelaxedMode();
  static void SetRelaxedMode(int relaxed);

  /// The coin balance ("Coins").
  static constexpr const char* kCoinsKey = "Coins";
  static int GetCoins();
  static void SetCoins(int coins);
  static void AddCoins(int change);
  /// How many times the coins were set since the program started: a coin label compares it
  /// with the count it last showed (CoinsLabel).
  static unsigned CoinsChanges();

  /// Reward kind of the pending rewarded video; lives for this run only, starts empty.
  static std::string RewardType;
};
