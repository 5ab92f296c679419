#pragma once
// The six-segment lucky spin wheel of the home scene. It slides its panel in once a day
// with a free spin; later spins of the visit cost a rewarded video. The wheel turns every
// frame while it spins; after stop it slows by a fixed amount per frame (so it coasts
// about 10 s and 1350° at 60 frames per second), snaps to the centre of its segment and
// grants that segment's prize 0.8 s later. It sits on the wheel disc.
//
// The home page reaches the booster pop-up's two count labels through `instance`.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/widgets.h"

enum class SpinPrizeKind { Coins, Hint, Freeze, Magnet, ExtraTime };

/// One segment of the wheel: the angle it snaps to (its centre under the pointer) and
/// what it pays.
struct SpinSegment {
  float snap;
  SpinPrizeKind kind;
  int amount;
};

class Spinner : public tov::Component {
  TOV_COMPONENT(Spinner)

 public:
  // Scene references.
  tov::Ref<tov::Text> magnetText;
  tov::Ref<tov::Text> extraTime;
  tov::Ref<tov::GameObject> luckyBG;
  tov::Ref<tov::GameObject> luckySpin;
  /// Its image's sprite is the mode: `mfreeSpin_img` free, `mADSpin_img` video.
  tov::Ref<tov::GameObject> spinBtn;
  std::shared_ptr<tov::Sprite> mfreeSpin_img;
  std::shared_ptr<tov::Sprite> mADSpin_img;
  /// Today, "MM/dd", taken at scene start.
  std::string day;
  /// The prize panel: children 2 to 7 are the six prize pictures.
  tov::Ref<tov::GameObject> spinReward;
  static tov::Ref<Spinner> instance;
  /// 0 idle, 1 spinning, 2 stopping, 3 closed.
  int spin = 0;
  /// The wheel turns 90 × speed degrees per second.
  float speed = 0.0f;

  /// Panel positions: in place, and out of sight above the screen.
  static constexpr tov::Vec3 kShown{0, 0, 0};
  static constexpr tov::Vec3 kHidden{0, 2277, 0};

  /// The segments in the order the wheel tests them, for the wheel's artwork.
  static std::vector<SpinSegment> Segments();

  void Awake() override;
  void Start() override;
  void Update() override;
  void Reflect(tov::Reflector& r) override;

  void StarSpin();
  /// A "Spin" video was watched: the wheel spins at full speed.
  void WatchVideoSpinReward();
  void StopSpin();
  void SpinReward();
  void OnclickClaim();
  void CloseLuckySpin();
  /// Slides the panel in again from the home page (the mode stays as it is).
  void OpenLuckySpin();

 private:
  bool InVideoMode() const;
  void Turn();
  void Stopped();
};
