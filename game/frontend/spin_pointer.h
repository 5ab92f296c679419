#pragma once
// The pointer above a prize wheel. It carries a 2D trigger area; each peg of the turning
// wheel that leaves it kicks the pointer aside, and the pointer springs back: the tick.
#include "platform/core/component.h"

class SpinPointer : public tov::Component {
  TOV_COMPONENT(SpinPointer)

 public:
  void OnTriggerExit2D(tov::Collider2D& other) override;
  void Reflect(tov::Reflector& r) override;

  void BoomComplete();
};
