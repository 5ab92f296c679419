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

  void Start() override;
  void OnTriggerStay(tov::Collider& other) override;
  void OnTriggerExit(tov::Collider& other) override;
  void Reflect(tov::Reflector& r) override;

  /// Tweens `mPicked` into slot one (DelayCallMove) or slot two (DelayCallMove2).
  void DelayCallMove();
  void DelayCallMove2();

  static constexpr float kMoveDelay = 0.01f;

 private:
  void MoveInto(tov::GameObject* slot);
};
