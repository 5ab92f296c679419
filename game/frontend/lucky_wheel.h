#pragma once
// What both prize wheels of the home scene share: the panel that slides in once a day
// with a free spin, the spin button whose sprite is its mode (free or video), the prize
// panel and the booster pop-up's or the wheel's own count labels. The daily offer runs at
// scene start; both wheels read and write the same day stamp "Date", so in one scene only
// the wheel that starts first makes it.
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/action_lock.h"
#include "platform/ui/widgets.h"

class LuckyWheel : public tov::Component {
 public:
  tov::Ref<tov::Text> magnetText;
  tov::Ref<tov::Text> extraTime;
  /// Dark cover behind the panel, shown with it (the panel slides, the cover does not).
  tov::Ref<tov::GameObject> luckyBG;
  tov::Ref<tov::GameObject> luckySpin;
  /// Its image's sprite is the mode: `mfreeSpin_img` free, `mADSpin_img` video.
  tov::Ref<tov::GameObject> spinBtn;
  std::shared_ptr<tov::Sprite> mfreeSpin_img;
  std::shared_ptr<tov::Sprite> mADSpin_img;
  /// Today, "MM/dd", taken at scene start.
  std::string day;
  tov::Ref<tov::GameObject> spinReward;
  /// The spin button's action: from the press (free or for a video) until the prize is
  /// shown, or the video is called off.
  tov::ActionLockPtr spinLock = tov::MakeActionLock();

  /// Panel positions: in place, and out of sight above the screen.
  static constexpr tov::Vec3 kShown{0, 0, 0};
  static constexpr tov::Vec3 kHidden{0, 2277, 0};

  /// The daily offer: on a day other than the stored one, the day is stored, the spin
  /// button turns free and the panel slides in.
  void Start() override;
  /// Slides the panel in (with its cover); the mode stays as it is.
  void OpenLuckySpin();
  /// The spin button shows the video face: a spin needs a rewarded video.
  bool InVideoMode() const;

 protected:
  void SetSpinSprite(const std::shared_ptr<tov::Sprite>& sprite);
  /// Slides the panel out of sight and drops the cover.
  void SlideOut();
  /// The shared fields, in declaration order.
  void ReflectWheel(tov::Reflector& r);
};
