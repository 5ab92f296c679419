#pragma once
// Shows the stored coin balance on the Text of its object, and follows every change of it
// (a level's bonus, a coin continue, a prize), whoever makes it.
#include "platform/core/component.h"

class CoinsLabel : public tov::Component {
  TOV_COMPONENT(CoinsLabel)

 public:
  void Start() override;
  void Update() override;

 private:
  void Show();

  unsigned shown_ = 0;
};
