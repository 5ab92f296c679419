/*
 * Polls each wheel's state every frame and sets the buttons and the caption from it, so the wheels
 * need not call these components when a spin starts or ends.
 */
#include "game/frontend/spin_controls.h"

#include "platform/core/reflect.h"

namespace {

void SetActive(const tov::Ref<tov::GameObject>& obj, bool active) {
  if (obj && obj->activeSelf() != active) obj->SetActive(active);
}

}  // namespace

void SpinCaption::Follow(const LuckyWheel& wheel) {
  if (!label) return;
  const std::string& line = wheel.InVideoMode() ? videoLine : freeLine;
  if (label->text != line) label->text = line;
}

void SpinCaption::Reflect(tov::Reflector& r) { r.Field("caption", label); }

void SpinControls::Update() {
  if (!spinner) return;
  // State 2 lasts after the wheel has come to rest, so the speed decides: spin 2 at speed 1.5 is
  // turning, at speed 0 it is not.
  const bool turning = spinner->spin == 1 || (spinner->spin == 2 && spinner->speed > 0);
  // Acts only on the change to 1; lastSpin_ starts at -1, so a wheel already spinning at the first
  // Update counts as a start.
  if (spinner->spin == 1 && lastSpin_ != 1) SetActive(spinner->spinBtn, false);
  lastSpin_ = spinner->spin;
  SetActive(stopBtn, spinner->spin == 1);
  SetActive(closeBtn, !turning);
  caption.Follow(*spinner);
}

void SpinControls::Reflect(tov::Reflector& r) {
  r.Field("spinner", spinner);
  r.Field("stopBtn", stopBtn);
  r.Field("closeBtn", closeBtn);
  caption.Reflect(r);
}

void Spin1Controls::Update() {
  if (!spinner) return;
  if (spinBtn) spinBtn->interactable = spinner->CoroutineAllowed;
  SetActive(closeBtn, spinner->CoroutineAllowed);
  caption.Follow(*spinner);
}

void Spin1Controls::Reflect(tov::Reflector& r) {
  r.Field("spinner", spinner);
  r.Field("spinBtn", spinBtn);
  r.Field("closeBtn", closeBtn);
  caption.Reflect(r);
}
