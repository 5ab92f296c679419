#pragma once
// The hint ("Hind" in the stored keys), a part of the level controller: one hint from the
// stock moves a matching pair into the match zone by itself. If slot one holds an object,
// its twin flies to `place1` (into slot two); otherwise a random pair of the level flies
// to `place` and `place1`. While it works nothing can be picked and the button is off.
// With an empty stock the button opens the shop for hints.
//
// Timeline: press at 0 s, pair chosen at 0.5 s, flight 1.0 to 1.5 s, picking allowed and
// the button back at 1.5 s (game time).
#include <string>

#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui/action_lock.h"
#include "platform/ui/button.h"
#include "platform/ui/widgets.h"

namespace tov {
class GameObject;
class Reflector;
}  // namespace tov
class GameManager;

class HintBooster {
 public:
  /// Where the hint's pair is carried: `place` leads into slot one, `place1` into slot two.
  tov::Ref<tov::GameObject> place;
  tov::Ref<tov::GameObject> place1;
  /// The pair of the last hint: the second object (the twin) and the first.
  tov::Ref<tov::GameObject> randSelectedObj1;
  tov::Ref<tov::GameObject> randSelectedObj;
  tov::Ref<tov::Text> numberOfHinds_text;
  tov::Ref<tov::Button> hindBtn;
  /// One hint at a time: from the press until the pair lands or the hint is given back.
  tov::ActionLockPtr lock = tov::MakeActionLock();

  /// Beginning of play: the hint count on its badge.
  void Start(GameManager& gm);

  void OnClickHind(GameManager& gm);
  void HindAddBtn(GameManager& gm);
  tov::Routine CollectObj(GameManager& gm, float waitTime);
  void PickObject(GameManager& gm);
  void pick(GameManager& gm);
  void RigidBody(GameManager& gm);
  /// The hint count label by the booster count rule.
  void ShowCount(GameManager& gm);

  /// Publishes the fields and bindings under the level controller's names.
  void Reflect(tov::Reflector& r, GameManager& gm);

 private:
  /// Gives the spent hint back and lets the player play on; `why` goes to the log.
  void Cancel(GameManager& gm, const std::string& why);

  /// The index drawn among the level's objects when the pair is random.
  int pickRandomObj = 0;
  /// A hint taken from the stock that no pair has used yet (the one Cancel gives back).
  bool spentHint = false;
};
