#include "game/play/match_point.h"

#include "game/effects/vibration.h"
#include "game/play/match_point_manager.h"
#include "game/play/on_release_object.h"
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

void MatchPoint::Clear() {
  objectName = kEmpty;
  placeReserved = false;
  mpickedObject = nullptr;
}

void MatchPoint::OnTriggerEnter(tov::Collider& other) {
  tov::GameObject* obj = other.gameObject();
  if (obj->tag != "PickAble" || mpickedObject) return;
  // The release zone took the body off on the way in; AddTo keeps an existing one.
  tov::Rigidbody::AddTo(obj);
  if (OnReleaseObject::instance) OnReleaseObject::instance->flag = 0;
  Vibration::SlotDrop();
}

void MatchPoint::OnTriggerStay(tov::Collider& other) {
  tov::GameObject* obj = other.gameObject();
  if (obj->tag != "PickAble") return;
  mpickedObject = obj;
  objectName = obj->name;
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
