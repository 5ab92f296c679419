#pragma once
// The coin multiplier, a part of the level controller: on every third win the bonus pop-up
// offers to multiply the level's coins by the segment a sweeping pointer stops at (a bar of
// seven segments, x2 to x5), paid with a rewarded video. The segment blinks, the coins are
// multiplied once and the won page shows the sum.
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui/action_lock.h"
#include "platform/ui/widgets.h"

namespace tov {
class Reflector;
}
class GameManager;

class CoinMultiplier {
 public:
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

  /// Opens the bonus pop-up over the won level.
  void OpenRewardVideoPopUp(GameManager& gm);
  /// Asks for the video that pays the multiplier under the pointer.
  void OnClickEarnedCoins_X2();
  /// The video was watched: the segment blinks, then the coins are multiplied.
  void DoubleCoinsReward(GameManager& gm);
  tov::Routine BlinkEffect();
  void Delayreward(GameManager& gm);
  /// Declined: the pop-up closes onto the complete page.
  void CloseRewardVideoPopUp(GameManager& gm);

  /// Publishes the fields and bindings under the level controller's names.
  void Reflect(tov::Reflector& r, GameManager& gm);

 private:
  /// Colours the multiplier segment under the pointer (the blink).
  void SetSegmentColor(tov::Color color);
};
