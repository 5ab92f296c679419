#pragma once
// The four-prize wheel: the same daily and video rules as the six-segment wheel, with its
// own mechanics. A spin is a step routine that jumps the wheel 135° per step with growing
// pauses; an even number of steps lands it on a multiple of 90°, and the landing angle
// picks the prize. It sits on the wheel disc. Presses of its spin button are ignored while
// a spin runs.
#include <span>
#include <string>

#include "game/frontend/lucky_wheel.h"
#include "game/frontend/stock_prize.h"
#include "platform/core/routine.h"

/// A landing of the wheel: the angle it stops at and what it pays there; the prize
/// panel's child of the same index shows it.
struct WheelLanding {
  int angle;
  StockPrize prize;
};

class Spinner1 : public LuckyWheel {
  TOV_COMPONENT(Spinner1)

 public:
  // The shared fields (LuckyWheel): magnetText and extraTime are the wheel's own count
  // labels, refreshed after each spin; spinReward's children 0 to 3 are the four prize
  // pictures.
  int randomValue = 0;
  float timeInterval = 0.0f;
  int finalAngle = 0;
  static tov::Ref<Spinner1> instance;
  /// False while a spin runs.
  bool CoroutineAllowed = true;

  /// The landings in the order of their prize pictures.
  static std::span<const WheelLanding> Landings();
  /// A count label's text: the stock, or "+" when it is 0.
  static std::string CountText(int stock);

  void Awake() override;
  void Reflect(tov::Reflector& r) override;

  void SpinClick();
  /// A "Spin" video asked for by this wheel was watched: the spin routine runs.
  void WatchVideoSpinReward();
  tov::Routine Spin();
  void OnclickClaim();
  void CloseLuckySpin();

 private:
  void Land();
  void RefreshCounts();
};
