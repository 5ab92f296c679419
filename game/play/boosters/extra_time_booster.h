#pragma once
// Extra time, a part of the level controller: 60 more seconds, either pre-selected on the
// home page for this level (one from the stock, 0.5 s after the level is built) or bought
// as a continue on the lose pop-up (a rewarded video once a day, otherwise 100 coins). The
// label pops up in the middle, flies to the timer, and the seconds land there.
#include "platform/core/ref.h"

namespace tov {
class GameObject;
class Reflector;
}  // namespace tov
class GameManager;

class ExtraTimeBooster {
 public:
  /// The "+60 s" label that pops up and flies to the timer.
  tov::Ref<tov::GameObject> ExtraTime_Text;
  /// Switched on when the seconds land.
  tov::Ref<tov::GameObject> extraTimeParticele;

  /// Creation: schedules the extra time the home page pre-selected.
  void Awake(GameManager& gm);

  void CallExtraTime(GameManager& gm);
  void ExtraTimeMoveEffect(GameManager& gm);
  void ShakeEffect(GameManager& gm);
  void ExtraTimeReward(GameManager& gm);
  void OnClickExtraTime(GameManager& gm);
  void Extra_60_SecondsWithCoins(GameManager& gm);

  /// Publishes the fields and bindings under the level controller's names.
  void Reflect(tov::Reflector& r, GameManager& gm);

 private:
  /// The continue under way is the day's video one: its grant spends the day's offer.
  bool videoContinue_ = false;
};
