#pragma once
// The controller of one level run in the GamePlay scene: builds the level from the stored
// index, counts its time down, detects the win (level instance empty) and the loss (time
// up), pauses and resumes, leaves the level, and runs the result screens with the coin
// multiplier and the extra-time continue. Retry and next level reload the scene, so every
// run gets a fresh controller; `countLevelComplete` alone outlives it.
#include <memory>
#include <string>
#include <vector>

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
  std::vector<tov::Ref<tov::GameObject>> blinkImgs;
  tov::Ref<tov::GameObject> BG;
  tov::Ref<tov::GameObject> ObjectParent;
  tov::Ref<tov::GameObject> place;
  tov::Ref<tov::GameObject> place1;
  tov::Ref<tov::GameObject> matchObjects;
  tov::Ref<tov::GameObject> inGameUi;
  tov::Ref<tov::GameObject> levelCompletePage;
  tov::Ref<tov::GameObject> levelFailPage;
  tov::Ref<tov::GameObject> levelLoosePop;
  tov::Ref<tov::GameObject> lastWarningPop;
  tov::Ref<tov::GameObject> doorAnim;
  tov::Ref<tov::GameObject> MatchEffect;
  tov::Ref<tov::GameObject> levelCompleteEffect;
  tov::Ref<tov::GameObject> timmerBg_Obj;
  tov::Ref<tov::GameObject> ExtraTime_Text;
  tov::Ref<tov::GameObject> extraTimeParticele;
  tov::Ref<tov::GameObject> PausePage;
  tov::Ref<tov::GameObject> coint_Text;
  tov::Ref<tov::GameObject> pointer;
  tov::Ref<tov::GameObject> RewardVideoPopup;
  tov::Ref<tov::GameObject> pointerAnim;
  tov::Ref<tov::GameObject> ShotEffect;
  tov::Ref<tov::GameObject> randSelectedObj1;
  tov::Ref<tov::GameObject> randSelectedObj;
  tov::Ref<tov::GameObject> videoADBtn;
  tov::Ref<tov::GameObject> coinsBtn;
  tov::Ref<tov::Text> timeText;
  tov::Ref<tov::Text> earnedCoins;
  tov::Ref<tov::Text> numberOfHinds_text;
  tov::Ref<tov::Text> numberOftimeFreeze_text;
  tov::Ref<tov::Text> levelNum_Text;
  tov::Ref<tov::Text> levelFailNum_Text;
  tov::Ref<tov::Text> level_num_ingame;
  tov::Ref<tov::Text> level_num_LevelFail;
  tov::Ref<tov::Text> coins_Ingame;
  tov::Ref<tov::Text> pointerText;
  tov::Ref<tov::Text> coinsInto;
  tov::Ref<tov::Image> levelPercentage_img;
  tov::Ref<tov::Image> levelFailPercentage_img;
  tov::Ref<tov::Button> magnetBtn;
  tov::Ref<tov::Button> timefreezeBtn;
  tov::Ref<tov::Button> hindBtn;
  std::shared_ptr<tov::Sprite> timmerBg;
  std::shared_ptr<tov::Sprite> timmerBgFeeze;
  std::shared_ptr<tov::Sprite> rightImg;
  std::shared_ptr<tov::Sprite> plusImg;
  std::shared_ptr<tov::Sprite> planeImg;

  /// 0 while the level is in play, 1 once it is won or lost.
  int levelCompleteFg = 0;
  /// Multiplier under the pointer (2 to 5) and its segment index (0 to 6).
  int coinsDoubleInto = 0;
  int pointerStopAt = 0;
  /// Wins since the program started, modulo 3; never stored.
  static int countLevelComplete;

 private:
  int pickRandomObj = 0;

 public:
  bool timerIsRunning = true;
  float timeRemaining = 0.0f;
  static tov::Ref<GameManager> instance;

 private:
  int fg = 0;

 public:
  /// Today as "MM/dd", taken when the lose pop-up opens.
  std::string day;

  // --- engine hooks ---
  void Awake() override;
  void Start() override;
  void Update() override;
  void Reflect(tov::Reflector& r) override;

  // --- level controller ---
  /// Writes the whole seconds left plus one as "mm:ss" into `timeText`.
  void DisplayTime(float timeToDisplay);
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

  // --- result screens and coin multiplier ---
  void LevelComplete();
  void DelayLevelComplete();
  void RewardPop();
  void OpenRewardVideoPopUp();
  void OnClickEarnedCoins_X2();
  /// The multiplier video was watched to the end.
  void DoubleCoinsReward();
  tov::Routine BlinkEffect();
  void Delayreward();
  void RewardAfterLevelCompletePage();
  void CloseRewardVideoPopUp();
  void LevelLoosePop();
  void LevelLoosePopClose();
  void LevelFailed();

  // --- extra time ---
  /// Pops the extra-time label up; consumes the home page's pre-selection if it is set.
  void CallExtraTime();
  void ExtraTimeMoveEffect();
  /// The 60 seconds land.
  void ShakeEffect();
  /// A continue was granted: the lost level goes back into play.
  void ExtraTimeReward();
  void OnClickExtraTime();
  void Extra_60_SecondsWithCoins();

 private:
  /// Reads the multiplier segment under the pointer (every frame).
  void PointerStep();
  /// The stored level index, checked against the templates and the time table.
  int CheckedLevelIndex();
  void SetLevelObjectsLayer(int layer);
  /// Colours the multiplier segment under the pointer (the blink).
  void SetSegmentColor(tov::Color color);
  void FillBoosterCount(const tov::Ref<tov::Text>& label, int stock);
  std::string LevelName() const;
};
