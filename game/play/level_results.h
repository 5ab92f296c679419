#pragma once
// The end of a level, a part of the level controller: the won level with its flat bonus
// and, on every third win since the program started, the coin multiplier (a pointer
// sweeping a bar of seven segments, x2 to x5, paid with a rewarded video); the lost level
// with its lose pop-up (a continue for a video once a day, else for coins), the last
// warning and the failed page. Both outcomes are reported to analytics.
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui/action_lock.h"
#include "platform/ui/widgets.h"

namespace tov {
class Reflector;
}
class GameManager;

class LevelResults {
 public:
  // --- won level ---
  tov::Ref<tov::GameObject> inGameUi;
  tov::Ref<tov::GameObject> levelCompletePage;
  tov::Ref<tov::GameObject> levelCompleteEffect;
  tov::Ref<tov::Text> earnedCoins;
  tov::Ref<tov::Text> levelNum_Text;
  tov::Ref<tov::Image> levelPercentage_img;
  /// Wins since the program started, modulo 3; never stored.
  static int countLevelComplete;

  // --- coin multiplier ---
  tov::Ref<tov::GameObject> RewardVideoPopup;
  /// The pointer (only its local x is read) and the animator that sweeps it.
  tov::Ref<tov::GameObject> pointer;
  tov::Ref<tov::GameObject> pointerAnim;
  /// The seven segment images, left to right.
  std::vector<tov::Ref<tov::GameObject>> blinkImgs;
  tov::Ref<tov::GameObject> ShotEffect;
  tov::Ref<tov::Text> pointerText;
  tov::Ref<tov::Text> coinsInto;
  /// The multiplier's offer: taken (a video asked for) or declined, once per opening.
  tov::ActionLockPtr multiplierLock = tov::MakeActionLock();
  /// Multiplier under the pointer (2 to 5) and its segment index (0 to 6).
  int coinsDoubleInto = 0;
  int pointerStopAt = 0;

  // --- lost level ---
  /// Dims the level behind the lose pop-up.
  tov::Ref<tov::GameObject> BG;
  tov::Ref<tov::GameObject> levelLoosePop;
  tov::Ref<tov::GameObject> lastWarningPop;
  tov::Ref<tov::GameObject> videoADBtn;
  tov::Ref<tov::GameObject> coinsBtn;
  tov::Ref<tov::GameObject> levelFailPage;
  tov::Ref<tov::Text> level_num_LevelFail;
  tov::Ref<tov::Text> levelFailNum_Text;
  tov::Ref<tov::Image> levelFailPercentage_img;
  /// The lose pop-up's answer: a continue (coins or a video) or giving up, once per opening.
  tov::ActionLockPtr continueLock = tov::MakeActionLock();
  /// Today as "MM/dd", taken when the lose pop-up opens.
  std::string day;
  /// The lose pop-up opens and closes in this time.
  static constexpr float kLosePopTweenSeconds = 0.5f;

  /// Every frame: reads the multiplier segment under the pointer.
  void Update();

  void LevelComplete(GameManager& gm);
  void DelayLevelComplete();
  void OpenRewardVideoPopUp();
  void OnClickEarnedCoins_X2();
  void DoubleCoinsReward(GameManager& gm);
  tov::Routine BlinkEffect();
  void Delayreward(GameManager& gm);
  void CloseRewardVideoPopUp(GameManager& gm);
  void LevelLoosePop();
  void LevelLoosePopClose(GameManager& gm);
  void LevelFailed(GameManager& gm);

  /// Publishes the fields and bindings under the level controller's names.
  void Reflect(tov::Reflector& r, GameManager& gm);

 private:
  /// Lose pop-up step: 0 = the next close shows the last warning, 1 = it gives up.
  int fg = 0;

  /// Colours the multiplier segment under the pointer (the blink).
  void SetSegmentColor(tov::Color color);
  /// The win's confetti over the interface (the complete page) or under it (the bonus pop-up).
  void ConfettiOverInterface(bool over);
};
