#pragma once
// The controller of one level run in the GamePlay scene: builds the level from the stored
// index, detects the win (level instance empty), pauses and resumes, and leaves the level.
// Retry and next level reload the scene, so every run gets a fresh controller.
//
// It is a facade: scene bindings, delayed calls, the runner and other components know the
// controller's fields and methods by name, and it keeps every one of those names; the
// concerns live in parts, each in its own file with its own fields:
//   countdown  (level_countdown.h)               the countdown, its display, the time running out
//   wonPage    (level_won_page.h)                the won level and its complete page
//   multiplier (coin_multiplier.h)               the coin multiplier's bonus pop-up
//   lostPage   (level_lost_page.h)               the lose pop-up, its last warning, the failed page
//   extraTime  (boosters/extra_time_booster.h)   the extra-time booster and the continue
//   hint       (boosters/hint_booster.h)         the hint booster
//   freeze     (boosters/freeze_booster.h)       the freeze booster
//   backKey    (level_back_key.h)                Escape and the phone's back key
//   relaxed    (relaxed_level.h)                 a level with no countdown
// The magnet is a component of its own (boosters/magnet_power.h).
// A part publishes its fields and bindings under the controller's names (its Reflect), has
// the engine hooks it needs (called from the controller's, in a fixed order), and reaches
// the controller and the other parts through the `GameManager&` its steps take. Delayed
// calls and tween completions name the controller's methods, so a flow still reads as a
// chain of named steps and ends with the controller.
#include <memory>
#include <string>
#include <vector>

#include "game/play/boosters/extra_time_booster.h"
#include "game/play/boosters/freeze_booster.h"
#include "game/play/boosters/hint_booster.h"
#include "game/play/coin_multiplier.h"
#include "game/play/level_back_key.h"
#include "game/play/level_countdown.h"
#include "game/play/level_lost_page.h"
#include "game/play/level_won_page.h"
#include "game/play/relaxed_level.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/widgets.h"

class GameManager : public tov::Component {
  TOV_COMPONENT(GameManager)

 public:
  // Scene references, in the order the scene and the inspector know them.
  std::vector<tov::Ref<tov::GameObject>> Levels;
  tov::Ref<tov::GameObject> ObjectParent;
  tov::Ref<tov::GameObject> matchObjects;
  tov::Ref<tov::GameObject> doorAnim;
  tov::Ref<tov::GameObject> MatchEffect;
  tov::Ref<tov::GameObject> PausePage;
  tov::Ref<tov::GameObject> coint_Text;
  tov::Ref<tov::Text> level_num_ingame;
  tov::Ref<tov::Text> coins_Ingame;
  /// Switched off by the magnet while it works (MagnetPower).
  tov::Ref<tov::Button> magnetBtn;
  std::shared_ptr<tov::Sprite> rightImg;
  std::shared_ptr<tov::Sprite> plusImg;
  std::shared_ptr<tov::Sprite> planeImg;

  /// 0 while the level is in play, 1 once it is won or lost.
  int levelCompleteFg = 0;
  /// From the pause button's press to Resume: the pause page is on its way or up.
  bool pausing = false;
  static tov::Ref<GameManager> instance;

  // --- the parts ---
  LevelCountdown countdown;
  LevelWonPage wonPage;
  CoinMultiplier multiplier;
  LevelLostPage lostPage;
  ExtraTimeBooster extraTime;
  HintBooster hint;
  FreezeBooster freeze;
  LevelBackKey backKey;
  RelaxedLevel relaxed;

  // --- engine hooks ---
  void Awake() override;
  void Start() override;
  void Update() override;
  /// Leaving the level lets the screen sleep again.
  void OnDestroy() override;
  void Reflect(tov::Reflector& r) override;

  // --- level controller ---
  void OnClickPause();
  void Pause();
  void Resume();
  void OnClickHome();
  void Retry();
  void OnClickNext();
  /// Fires "DoorAnim" on the door animator; called at every match.
  void PlayDoorAnim();
  void UpdateCoins();
  void ButtonClickSound();

  // --- countdown ---
  /// Writes the whole seconds left plus one as "mm:ss" into the timer.
  void DisplayTime(float timeToDisplay) { countdown.DisplayTime(timeToDisplay); }

  // --- result screens and coin multiplier ---
  void LevelComplete() { wonPage.LevelComplete(*this); }
  void DelayLevelComplete() { wonPage.DelayLevelComplete(); }
  void RewardPop() { multiplier.OpenRewardVideoPopUp(*this); }
  void OpenRewardVideoPopUp() { multiplier.OpenRewardVideoPopUp(*this); }
  void OnClickEarnedCoins_X2() { multiplier.OnClickEarnedCoins_X2(); }
  /// The multiplier video was watched to the end.
  void DoubleCoinsReward() { multiplier.DoubleCoinsReward(*this); }
  tov::Routine BlinkEffect() { return multiplier.BlinkEffect(); }
  void Delayreward() { multiplier.Delayreward(*this); }
  void RewardAfterLevelCompletePage() { wonPage.DelayLevelComplete(); }
  void CloseRewardVideoPopUp() { multiplier.CloseRewardVideoPopUp(*this); }
  void LevelLoosePop() { lostPage.LevelLoosePop(); }
  void LevelLoosePopClose() { lostPage.LevelLoosePopClose(*this); }
  void LevelFailed() { lostPage.LevelFailed(*this); }

  // --- extra time ---
  /// Pops the extra-time label up; consumes the home page's pre-selection if it is set.
  void CallExtraTime() { extraTime.CallExtraTime(*this); }
  void ExtraTimeMoveEffect() { extraTime.ExtraTimeMoveEffect(*this); }
  /// The 60 seconds land.
  void ShakeEffect() { extraTime.ShakeEffect(*this); }
  /// A continue was granted: the lost level goes back into play.
  void ExtraTimeReward() { extraTime.ExtraTimeReward(*this); }
  void OnClickExtraTime() { extraTime.OnClickExtraTime(*this); }
  void Extra_60_SecondsWithCoins() { extraTime.Extra_60_SecondsWithCoins(*this); }

  // --- hint and freeze ---
  void OnClickHind() { hint.OnClickHind(*this); }
  void HindAddBtn() { hint.HindAddBtn(*this); }
  tov::Routine CollectObj(float waitTime) { return hint.CollectObj(*this, waitTime); }
  void PickObject() { hint.PickObject(*this); }
  void pick() { hint.pick(*this); }
  void RigidBody() { hint.RigidBody(*this); }
  void FreezeTime() { freeze.FreezeTime(*this); }
  void FreezeAddBtn() { freeze.FreezeAddBtn(*this); }
  void ReleaseTime() { freeze.ReleaseTime(*this); }
  /// Refreshes the boosters' count badges (after a booster was granted by a video).
  void UpdateHindAndFreez();

  // --- for the parts ---
  /// Moves every object of the level to `layer` (kBlockedLayer or kPickableLayer, pickable.h).
  void SetLevelObjectsLayer(int layer);
  /// This level run's occasion in ledger lines: "run <id>", and the time-out for a continue.
  std::string RunOccasion() const;
  /// Stores the level as passed: the next level (0 after the last) and the bar's fill.
  void RecordLevelPassed();
  /// The level's name for analytics: "Tovarin " and the 0-based index.
  std::string LevelName() const;
  /// The level is held, as under a video: from the pause press to Resume, and while the
  /// shop covers the board. Its clock stands and its boosters take no press.
  bool LevelHeld() const;

 private:
  /// Calls off the pause page's opening (and its Pause at the end) as the level is left.
  void StopPausing();
  /// The stored level index, checked against the templates and the time table.
  int CheckedLevelIndex();
};
