#pragma once
// The release zone over the match area. Once the player has let go, it promises the next
// free slot to a pickable object lying in it (slot two only to the twin of slot one's
// object), takes its rigid body off and tweens it into the slot; any other object in the
// zone is pushed back toward the heap.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace tov {
class Collider;
}

class OnReleaseObject : public tov::Component {
  TOV_COMPONENT(OnReleaseObject)

 public:
  static tov::Ref<OnReleaseObject> instance;
  /// 1 once a move into a slot is scheduled; cleared when a collider leaves the zone or a
  /// pickable object enters an empty slot.
  int flag = 0;
  /// The object of the collider most recently reported staying in the zone.
  tov::Ref<tov::GameObject> mPicked;
  /// How many dropped toys this zone has promised a slot in this level.
  int slotsPromised = 0;

  void Start() override;
  void OnTriggerStay(tov::Collider& other) override;
  void OnTriggerExit(tov::Collider& other) override;
  void Reflect(tov::Reflector& r) override;

  /// Tweens the object promised slot one (DelayCallMove) or slot two (DelayCallMove2) into
  /// it; `mPicked` if that object is gone.
  void DelayCallMove();
  void DelayCallMove2();

  static constexpr float kMoveDelay = 0.01f;

 private:
  void MoveInto(tov::GameObject* slot, const tov::Ref<tov::GameObject>& promised);

  // The objects the slots were promised to. The zone's reports move on while a move waits,
  // and a piece on its way into slot one can be reported again (the slot gives it a body
  // as it arrives): carrying `mPicked` then could send slot one's piece on to slot two.
  tov::Ref<tov::GameObject> promisedOne;
  tov::Ref<tov::GameObject> promisedTwo;
};
