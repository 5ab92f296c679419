#pragma once
// The buttons around the six-segment wheel follow the wheel: while it turns, the stop
// button shows and the close button hides; the spin button hides when a spin starts and
// comes back with the claim (the wheel shows it again), so a spin cannot be started twice
// for one prize. On both wheels the line under the spin button says what the button does
// now: a free spin, or a spin for a video.
#include <string>

#include "game/frontend/spinner.h"
#include "game/frontend/spinner1.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/widgets.h"

/// The line under a wheel's spin button, one text per face of the button.
struct SpinCaption {
  tov::Ref<tov::Text> label;
  std::string freeLine;
  std::string videoLine;

  void Follow(const LuckyWheel& wheel);
  void Reflect(tov::Reflector& r);
};

class SpinControls : public tov::Component {
  TOV_COMPONENT(SpinControls)

 public:
  tov::Ref<Spinner> spinner;
  tov::Ref<tov::GameObject> stopBtn;
  tov::Ref<tov::GameObject> closeBtn;
  SpinCaption caption;

  void Update() override;
  void Reflect(tov::Reflector& r) override;

 private:
  int lastSpin_ = -1;
};

/// The same for the four-prize wheel, whose spin runs by itself: its spin and close
/// buttons are switched off while it runs.
class Spin1Controls : public tov::Component {
  TOV_COMPONENT(Spin1Controls)

 public:
  tov::Ref<Spinner1> spinner;
  tov::Ref<tov::Button> spinBtn;
  tov::Ref<tov::GameObject> closeBtn;
  SpinCaption caption;

  void Update() override;
  void Reflect(tov::Reflector& r) override;
};
