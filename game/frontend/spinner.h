#pragma once
// The six-segment lucky spin wheel of the home scene. It slides its panel in once a day
// with a free spin; later spins of the visit cost a rewarded video. The wheel turns every
// frame while it spins; after stop it slows by a fixed amount per frame (so it coasts
// about 10 s and 1350° at 60 frames per second), snaps to the centre of its segment and
// grants that segment's prize 0.8 s later. It sits on the wheel disc.
//
// The home page reaches the booster pop-up's two count labels through `instance`.
#include <vector>

#include "game/frontend/lucky_wheel.h"
#include "game/frontend/stock_prize.h"

/// One segment of the wheel: the angle it snaps to (its centre under the pointer), what it
/// pays, and the prize panel's child that shows it.
struct SpinSegment {
  float snap;
  StockPrize prize;
  size_t picture;
};

class Spinner : public LuckyWheel {
  TOV_COMPONENT(Spinner)

 public:
  // The shared fields (LuckyWheel): magnetText and extraTime are the booster pop-up's count
  // labels, written by the home page; spinReward's children 2 to 7 are the six prize
  // pictures.
  static tov::Ref<Spinner> instance;
  /// 0 idle, 1 spinning, 2 stopping, 3 closed.
  int spin = 0;
  /// The wheel turns 90 × speed degrees per second.
  float speed = 0.0f;

  /// The segments in the order the wheel tests them, for the wheel's artwork and pictures.
  static std::vector<SpinSegment> Segments();

  void Awake() override;
  void Update() override;
  void Reflect(tov::Reflector& r) override;

  void StarSpin();
  /// A "Spin" video was watched: the wheel spins at full speed.
  void WatchVideoSpinReward();
  void StopSpin();
  void SpinReward();
  void OnclickClaim();
  void CloseLuckySpin();

 private:
  void Turn();
  void Stopped();
};
