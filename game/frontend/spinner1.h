#pragma once
// The four-prize wheel: the same daily and video rules as the six-segment wheel, with its
// own mechanics. A spin is a step routine that jumps the wheel 135° per step with growing
// pauses; an even number of steps lands it on a multiple of 90°, and the landing angle
// picks the prize. It sits on the wheel disc. Presses of its spin button are ignored while
// a spin runs.
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui/widgets.h"

class Spinner1 : public tov::Component {
  TOV_COMPONENT(Spinner1)

 public:
  /// Booster counts shown on the wheel's panel: the stock, or "+" when it is 0.
  tov::Ref<tov::Text> magnetText;
  tov::Ref<tov::Text> extraTime;
  /// Dark cover behind the panel, shown with it (the panel slides, the cover does not).
  tov::Ref<tov::GameObject> luckyBG;
  tov::Ref<tov::GameObject> luckySpin;
  /// Its image's sprite is the mode: `mfreeSpin_img` free, `mADSpin_img` video.
  tov::Ref<tov::GameObject> spinBtn;
  std::shared_ptr<tov::Sprite> mfreeSpin_img;
  std::shared_ptr<tov::Sprite> mADSpin_img;
  std::string day;
  /// The prize panel: children 0 to 3 are the four prize pictures.
  tov::Ref<tov::GameObject> spinReward;
  int randomValue = 0;
  float timeInterval = 0.0f;
  int finalAngle = 0;
  static tov::Ref<Spinner1> instance;
  /// False while a spin runs.
  bool CoroutineAllowed = true;

  static constexpr tov::Vec3 kShown{0, 0, 0};
  static constexpr tov::Vec3 kHidden{0, 2277, 0};

  /// A count label's text: the stock, or "+" when it is 0.
  static std::string CountText(int stock);

  void Awake() override;
  void Start() override;
  void Reflect(tov::Reflector& r) override;

  void SpinClick();
  /// A "Spin" video asked for by this wheel was watched: the spin routine runs.
  void WatchVideoSpinReward();
  tov::Routine Spin();
  void OnclickClaim();
  void CloseLuckySpin();
  /// Slides the panel in from the home page.
  void OpenLuckySpin();

 private:
  bool InVideoMode() const;
  void Land();
  void RefreshCounts();
};
