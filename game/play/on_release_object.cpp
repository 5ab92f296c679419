/*
 * Turns repeated reports of colliders staying in a trigger zone into slot promises and short
 * delayed moves. OnTriggerStay chooses: it marks a slot reserved on its match point, remembers the
 * object and takes its rigid body off. DelayCallMove and DelayCallMove2 later pass the remembered
 * object and their slot to MoveInto, which starts the tweens. The reservations are shared with the
 * match points, so they outlast a single report.
 */
#include "game/play/on_release_object.h"

#include "game/effects/audio_manager.h"
#include "game/play/match_point.h"
#include "game/play/match_point_manager.h"
#include "game/play/object_picker.h"
#include "game/play/pickable.h"
#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween.h"

tov::Ref<OnReleaseObject> OnReleaseObject::instance;

namespace {

// Slightly up and toward the top of the screen, away from the match zone.
constexpr tov::Vec3 kPushBack{0.0f, 2.0f, 40.0f};

bool DragInProgress() { return ObjectPicker::instance && ObjectPicker::instance->Dragging(); }

}  // namespace

void OnReleaseObject::Start() { instance = this; }

void OnReleaseObject::OnTriggerStay(tov::Collider& other) {
  tov::GameObject* candidate = other.gameObject();
  // Recorded before the checks below, so this may be an object that is not pickable or is still
  // being dragged.
  mPicked = candidate;
  MatchPointManager* manager = MatchPointManager::instance.get();
  MatchPoint* one = manager ? manager->SlotOne() : nullptr;
  MatchPoint* two = manager ? manager->SlotTwo() : nullptr;
  if (!one || !two) return;

  // Comes before the pickable and drag tests, so it also pushes objects those tests would turn
  // away. It needs slot one both reserved and filled: a reservation alone pushes nothing.
  if (one->mpickedObject && one->placeReserved && one->objectName != candidate->name) {
    if (tov::Rigidbody* body = tov::Rigidbody::Of(candidate)) body->AddForce(kPushBack);
  }
  if (!IsPickable(*candidate) || DragInProgress()) return;

  if (!one->placeReserved) {
    // Reserved at once, so no later report in this step can take the same slot.
    one->placeReserved = true;
    ++slotsPromised;
    promisedOne = candidate;
    tov::Rigidbody::RemoveFrom(candidate);
    if (flag == 0) {
      flag = 1;
      tov::Invoke(this, &OnReleaseObject::DelayCallMove, kMoveDelay);
    }
    return;
  }
  // With both slots reserved, a further object gets neither a promise nor the error sound.
  if (two->placeReserved) return;
  // Slot one's own toy is never its own twin: should it reach back into the zone, or still
  // be partly in it as it arrives, it stays.
  if (candidate == one->mpickedObject.get() || candidate == promisedOne.get()) return;
  if (one->objectName == candidate->name) {
    two->placeReserved = true;
    ++slotsPromised;
    promisedTwo = candidate;
    tov::Rigidbody::RemoveFrom(candidate);
    if (flag == 0) {
      flag = 1;
      tov::Invoke(this, &OnReleaseObject::DelayCallMove2, kMoveDelay);
    }
  } else if (AudioManager::instance) {
    AudioManager::instance->PlayErrorSound();
  }
}

// The collider is ignored: whichever one leaves, the flag is cleared.
void OnReleaseObject::OnTriggerExit(tov::Collider&) { flag = 0; }

void OnReleaseObject::DelayCallMove() {
  flag = 1;
  MatchPointManager* manager = MatchPointManager::instance.get();
  MoveInto(manager ? manager->placeOne.get() : nullptr, promisedOne);
}

void OnReleaseObject::DelayCallMove2() {
  flag = 1;
  MatchPointManager* manager = MatchPointManager::instance.get();
  MoveInto(manager ? manager->placeTwo.get() : nullptr, promisedTwo);
}

// Position eases over 0.3 s and rotation to zero over 0.5 s, so the object is still turning for
// 0.2 s after it reaches the slot.
void OnReleaseObject::MoveInto(tov::GameObject* slot, const tov::Ref<tov::GameObject>& promised) {
  tov::GameObject* obj = promised ? promised.get() : mPicked.get();
  if (!obj || !slot) return;
  tov::Tween::MoveTo(obj, slot->position(), {.duration = 0.3f, .ease = tov::Ease::OutCubic});
  tov::Tween::RotateTo(obj, tov::Vec3::Zero(), {.duration = 0.5f, .ease = tov::Ease::OutCubic});
}

void OnReleaseObject::Reflect(tov::Reflector& r) {
  r.Field("flag", flag);
  r.Field("mPicked", mPicked);
  r.Field("slotsPromised", slotsPromised);
  r.Bind("DelayCallMove", this, &OnReleaseObject::DelayCallMove);
  r.Bind("DelayCallMove2", this, &OnReleaseObject::DelayCallMove2);
}
