#pragma once
// The freeze ("FreezTime" in the stored keys), a part of the level controller: one freeze
// from the stock stops the countdown for 5 s of game time and shows the icy timer
// background meanwhile. A level won or lost during the freeze keeps its countdown stopped.
// With an empty stock the button opens the shop for freezes.
#include <memory>

#include "platform/core/ref.h"
#include "platform/ui/action_lock.h"
#include "platform/ui/button.h"
#include "platform/ui/widgets.h"

namespace tov {
class Reflector;
}
class GameManager;

class FreezeBooster {
 public:
  tov::Ref<tov::Text> numberOftimeFreeze_text;
  tov::Ref<tov::Button> timefreezeBtn;
  /// One freeze at a time: from the press until the clock runs again.
  tov::ActionLockPtr lock = tov::MakeActionLock();
  /// The timer's background, normal and frozen.
  std::shared_ptr<tov::Sprite> timmerBg;
  std::shared_ptr<tov::Sprite> timmerBgFeeze;

  static constexpr float kFreezeSeconds = 5.0f;

  /// Beginning of play: the freeze count on its badge.
  void Start(GameManager& gm);

  void FreezeTime(GameManager& gm);
  void FreezeAddBtn(GameManager& gm);
  void ReleaseTime(GameManager& gm);
  /// The freeze count label by the booster count rule.
  void ShowCount(GameManager& gm);

  /// Publishes the fields and bindings under the level controller's names.
  void Reflect(tov::Reflector& r, GameManager& gm);

 private:
  void ShowTimerBackground(GameManager& gm, const std::shared_ptr<tov::Sprite>& sprite);
};
