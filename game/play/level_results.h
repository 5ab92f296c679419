#pragma once
// The won level, a part of the level controller: its flat bonus and, on every third win
// since the program started, the coin multiplier (a pointer sweeping a bar of seven
// segments, x2 to x5, paid with a rewarded video). The win is reported to analytics; the
// lost level is LevelLostPage's.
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

  /// Publishes the fields and bindings under the level controller's names.
  void Reflect(tov::Reflector& r, GameManager& gm);

 private:
  /// Colours the multiplier segment under the pointer (the blink).
  void SetSegmentColor(tov::Color color);
  /// The win's confetti over the interface (the complete page) or under it (the bonus pop-up).
  void ConfettiOverInterface(bool over);
};
