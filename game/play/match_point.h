#pragma once
// One of the two match slots. An object in the slot's trigger is held still there (the
// slot named "Left" pins it 0.2 to the right of its centre) and recorded by name; every
// stay asks the manager whether the two slots now hold a pair. A slot holds one toy at a
// time, slot two only the twin of slot one's; any other toy lying there is left to the
// tray (TrayGuard), which pushes it back into the box.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace tov {
class Collider;
}

class MatchPoint : public tov::Component {
  TOV_COMPONENT(MatchPoint)

 public:
  /// The empty-slot marker kept in `objectName` while the slot holds nothing.
  static inline const std::string kEmpty = "1";

  std::string objectName = kEmpty;
  /// Promised to an object by the release zone; cleared whenever the slot is cleared.
  bool placeReserved = false;
  tov::Ref<tov::GameObject> mpickedObject;

  void OnTriggerEnter(tov::Collider& other) override;
  void OnTriggerStay(tov::Collider& other) override;
  void OnTriggerExit(tov::Collider& other) override;
  void Reflect(tov::Reflector& r) override;

  /// Back to empty: marker name, not reserved, no object.
  void Clear();
  bool IsEmpty() const { return objectName == kEmpty; }
  /// Whether the slot records `obj` from a stay report: not while it holds another toy,
  /// not a toy the other slot holds, and in slot two only the twin of slot one's toy.
  bool Takes(const tov::GameObject* obj) const;
};
