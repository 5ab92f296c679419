#include "game/play/match_point.h"

#include "game/effects/vibration.h"
#include "game/play/match_point_manager.h"
#include "game/play/on_release_object.h"
#include "game/play/pickable.h"
#include "platform/core/reflect.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {

// The "Left" slot holds its object this far right of its centre.
constexpr tov::Vec3 kLeftPin{0.2f, 0.0f, 0.0f};

void Still(tov::GameObject* obj) {
  if (tov::Rigidbody* body = tov::Rigidbody::Of(obj)) {
    body->SetVelocity(tov::Vec3::Zero());
    body->SetAngularVelocity(tov::Vec3::Zero());
  }
}

}  // namespace

bool MatchPoint::Takes(const tov::GameObject* obj) const {
  // One toy per slot: a second one lying in it is neither recorded nor pinned, so the pair
  // on record stays the pair that matches.
  if (mpickedObject && mpickedObject.get() != obj && InPlay(mpickedObject.get())) return false;
  MatchPointManager* manager = MatchPointManager::instance.get();
  if (!manager) return true;
  MatchPoint* one = manager->SlotOne();
  MatchPoint* other = one == this ? manager->SlotTwo() : one;
  // A toy lying across both slots belongs to the one that recorded it first.
  if (other && other->mpickedObject.get() == obj) return false;
  // Slot two holds only the twin of slot one's toy, as the release zone promises it.
  if (one && one != this) return one->mpickedObject && one->objectName == obj->name;
  return true;
}

void MatchPoint::Clear() {
  objectName = kEmpty;
  placeReserved = false;
  mpickedObject = nullptr;
}

void MatchPoint::OnTriggerEnter(tov::Collider& other) {
  tov::GameObject* obj = other.gameObject();
  if (!IsPickable(*obj)) return;
  // The release zone took the body off on the way in; AddTo keeps an existing one. Even a
  // toy sent to a slot that is taken gets one, so it never hangs in the air.
  tov::Rigidbody::AddTo(obj);
  if (mpickedObject) return;
  if (OnReleaseObject::instance) OnReleaseObject::instance->flag = 0;
  Vibration::SlotDrop();
}

void MatchPoint::OnTriggerStay(tov::Collider& other) {
  tov::GameObject* obj = other.gameObject();
  if (!IsPickable(*obj) || !Takes(obj)) return;
  mpickedObject = obj;
  objectName = obj->name;
  // Taken, however the toy got here: the zone offers this slot to no other toy.
  placeReserved = true;
  if (gameObject()->name == "Left") obj->SetPosition(gameObject()->position() + kLeftPin);
  Still(obj);
  if (MatchPointManager::instance) MatchPointManager::instance->CheckWhether_Matched();
}

void MatchPoint::OnTriggerExit(tov::Collider& other) {
  Clear();
  Still(other.gameObject());
}

void MatchPoint::Reflect(tov::Reflector& r) {
  r.Field("objectName", objectName);
  r.Field("placeReserved", placeReserved);
  r.Field("mpickedObject", mpickedObject);
}
