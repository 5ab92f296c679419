#pragma once
// The feedback page of the home scene: each time it is switched on it springs into place,
// stays `movetime` seconds (counted from the start of the slide-in), springs back up out of
// sight and switches itself off there, ready for the next time.
#include "platform/core/component.h"

class FeedBack : public tov::Component {
  TOV_COMPONENT(FeedBack)

 public:
  /// Seconds from the start of the slide-in to the start of the slide-out.
  float movetime = 2.5f;

  /// Where the page waits while it is off.
  static constexpr tov::Vec3 kHidden{0, 1222, 0};

  void OnEnable() override { TweenContinue_Page(); }
  void Reflect(tov::Reflector& r) override;

  void TweenContinue_Page();
  void MoveDown();
  void SetObjfalse();
};
