/*
 * Joins a component to the engine: switching it on or off is reported there, and its waiting
 * routines are kept here while the scheduler holds their wake-up times.
 */
#include "platform/core/component.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/reflect.h"

namespace tov {

int ComponentClass::NextSlot() {
  static std::atomic<int> next{0};
  int slot = next.fetch_add(1);
  return slot < kSlots ? slot : -1;
}

// Flags, owner and routines keep their defaults, so a clone can be woken afresh.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (gameObject_ && gameObject_->scene() && Engine::HasCurrent())
    Engine::Current().OnComponentEnabledChanged(this);
}

void Component::ReflectAsValue(Reflector& r, std::string_view fieldName) {
  r.ComponentRef(fieldName, this);
}

void Component::StartRoutine(Routine routine) {
  if (destroyed_) return;
  static uint64_t nextId = 0;
  routine.SetId(++nextId);
  // Runs before the routine is stored; one that ends without waiting needs no wake-up.
  routine.Resume();
  if (routine.Done()) return;
  Engine& engine = Engine::Current();
  double due = engine.gameTime() + routine.PendingWait();
  uint64_t id = routine.id();
  routines_.push_back(std::move(routine));
  // The id finds the routine again, as its place in routines_ may change.
  engine.scheduler().WakeAt(due, Ref<Component>(this), id);
}

void Component::StopAllRoutines() {
  // A routine may stop itself while it runs, so frames are freed after the pass.
  if (Engine::HasCurrent()) Engine::Current().scheduler().Bury(std::move(routines_));
  routines_.clear();
}

}  // namespace tov
