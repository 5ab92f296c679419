#pragma once
// Keeps the tray around the match slots clear. A toy lying in the tray that neither slot
// holds (thrown back from a full tray, pushed there, lying across both slots) would block
// the slots or hide a pair; after a short grace it is pushed up and back over the rail
// into the box. The grace lets a toy arriving in a slot be recorded first.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace tov {
class Collider;
}

class TrayGuard : public tov::Component {
  TOV_COMPONENT(TrayGuard)

 public:
  /// Continuous force (world axes) on a stray toy while it lies in the tray.
  tov::Vec3 push{0.0f, 14.0f, 10.0f};
  /// Seconds a toy may lie in the tray unheld before it is pushed.
  float grace = 0.25f;

  void OnTriggerEnter(tov::Collider& other) override;
  void OnTriggerStay(tov::Collider& other) override;
  void OnTriggerExit(tov::Collider& other) override;
  void Reflect(tov::Reflector& r) override;

 private:
  /// A toy lying in the tray, held or not.
  struct Lying {
    tov::Ref<tov::GameObject> toy;
    double since = 0;  // game time it was last seen held, or entered
  };
  Lying* Find(const tov::GameObject* toy);

  std::vector<Lying> toys_;
};
