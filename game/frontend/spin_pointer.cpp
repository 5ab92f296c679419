/*
 * Kicks the pointer to -45° in 0.01 s and, when that tween ends, back to 0° in 0.08 s; both are
 * fixed targets, so quick pegs do not add up to a larger angle.
 */
#include "game/frontend/spin_pointer.h"

#include "platform/core/reflect.h"
#include "platform/tween/tween.h"

void SpinPointer::OnTriggerExit2D(tov::Collider2D&) {
  tov::Tween::RotateTo(gameObject(), {0, 0, -45}, {.duration = 0.01f, .onComplete = tov::Call(this, &SpinPointer::BoomComplete)});
}

void SpinPointer::BoomComplete() { tov::Tween::RotateTo(gameObject(), {0, 0, 0}, {.duration = 0.08f}); }

void SpinPointer::Reflect(tov::Reflector& r) { r.Bind("BoomComplete", this, &SpinPointer::BoomComplete); }
