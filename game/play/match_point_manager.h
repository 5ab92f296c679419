#pragma once
// Pairs the two match slots: when both hold objects of one name it removes the pair with
// the door animation, particles and the match sound. Also shows the coin balance in the
// in-level coin bar, keeps the coins earned in the level, and offers two coin routines for
// the scene (the draining coin-rate bar and the flying-coin burst).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

class MatchPoint;

class MatchPointManager : public tov::Component {
  TOV_COMPONENT(MatchPointManager)

 public:
  tov::Ref<tov::GameObject> placeOne;
  tov::Ref<tov::GameObject> placeTwo;
  /// Image with a fill amount; its parent's position is where flying coins appear.
  tov::Ref<tov::GameObject> barImg;
  /// The flying coin template.
  tov::Ref<tov::GameObject> mcoinPrefeb;
  /// The in-level coin bar: child 1 carries the balance label; flying coins head here.
  tov::Ref<tov::GameObject> coinsBar;
  tov::Ref<tov::GameObject> canvas;
  static tov::Ref<MatchPointManager> instance;
  /// 1 while a removal is scheduled and not yet carried out.
  int matchFg = 0;
  /// Coins paid by the next flying-coin burst.
  int cointRate = 1;
  /// Coins earned in this level, shown on the result page.
  int EarnedCoins = 0;

  void Start() override;
  void Reflect(tov::Reflector& r) override;

  /// Schedules the removal once both slots hold equal names; called on every slot stay.
  void CheckWhether_Matched();
  /// Removes the matched pair (a delayed call 0.1 s after the match).
  void DestroyObj();
  /// Drains the coin-rate bar by 0.001 every `waitTime` s; when empty the rate is 1 again.
  tov::Routine CoinForMatchFast(float waitTime);
  /// Flies `cointRate` coins to the coin bar 0.1 s apart and pays them. The argument is
  /// not used.
  tov::Routine CoinsAnim(float waitTime);

  /// Whether `obj` is of a matched pair going down the hole (shrinking, not yet destroyed).
  bool GoingDown(const tov::GameObject* obj) const;

  /// The slot records (null while the slot object or its component is missing).
  MatchPoint* SlotOne() const;
  MatchPoint* SlotTwo() const;

  static constexpr float kRemoveDelay = 0.1f;
  static constexpr float kShrinkTime = 0.5f;
  static constexpr float kDestroyDelay = 0.6f;

 private:
  void ShowBalance(int coins);
  void ShowRate();
  void SpawnCoin();

  /// The matched toys not yet destroyed; a destroyed one's entry reads null.
  std::vector<tov::Ref<tov::GameObject>> goingDown_;
};
