/*
 * Keeps a list of the pickable toys in the trigger, each with the time from which it counts as
 * left lying. Entering adds a toy, a stay while a slot or the finger holds it restarts its time,
 * and leaving removes it. Once a toy has lain unheld for the grace time, each further stay pushes
 * it.
 */
#include "game/play/tray_guard.h"

#include <algorithm>

#include "game/play/match_point.h"
#include "game/play/match_point_manager.h"
#include "game/play/object_picker.h"
#include "game/play/pickable.h"
#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {

bool HeldBySlot(const tov::GameObject* toy) {
  MatchPointManager* manager = MatchPointManager::instance.get();
  if (!manager) return true;  // no slots to judge by: leave everything alone
  for (MatchPoint* slot : {manager->SlotOne(), manager->SlotTwo()})
    if (slot && slot->mpickedObject.get() == toy) return true;
  return false;
}

bool HeldByFinger(const tov::GameObject* toy) {
  // The picker keeps its hit object after a release, so heldObject alone would still name a toy
  // already dropped; pickAble tells the two apart.
  return ObjectPicker::instance && ObjectPicker::instance->pickAble && ObjectPicker::instance->heldObject() == toy;
}

}  // namespace

// The pointer leads into toys_ and must not be kept across an insertion or removal.
TrayGuard::Lying* TrayGuard::Find(const tov::GameObject* toy) {
  auto it = std::find_if(toys_.begin(), toys_.end(), [&](const Lying& s) { return s.toy.get() == toy; });
  return it == toys_.end() ? nullptr : &*it;
}

void TrayGuard::OnTriggerEnter(tov::Collider& other) {
  tov::GameObject* toy = other.gameObject();
  if (!IsPickable(*toy) || Find(toy)) return;
  std::erase_if(toys_, [](const Lying& s) { return !s.toy; });
  toys_.push_back({toy, tov::Time::time()});
}

void TrayGuard::OnTriggerStay(tov::Collider& other) {
  tov::GameObject* toy = other.gameObject();
  Lying* lying = Find(toy);
  if (!lying) return;
  const double now = tov::Time::time();
  if (HeldBySlot(toy) || HeldByFinger(toy)) {
    lying->since = now;
    return;
  }
  // If since is 10 and grace were 2, pushing would start at 12 and go on with each stay until the
  // toy leaves or is held again.
  if (now - lying->since < grace) return;
  if (tov::Rigidbody* body = tov::Rigidbody::Of(toy)) body->AddForce(push);
}

void TrayGuard::OnTriggerExit(tov::Collider& other) {
  const tov::GameObject* toy = other.gameObject();
  std::erase_if(toys_, [&](const Lying& s) { return !s.toy || s.toy.get() == toy; });
}

void TrayGuard::Reflect(tov::Reflector& r) {
  r.Field("push", push);
  r.Field("grace", grace);
}
