#pragma once
// The time limit of every level in whole seconds, indexed by the stored level index. Content
// from the scene; the level controller reads the entry of the level it builds, so the table
// must be created before it.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

class LevelFinishTiming : public tov::Component {
  TOV_COMPONENT(LevelFinishTiming)

 public:
  std::vector<int> LevelFinishTime;
  /// The table created last.
  static tov::Ref<LevelFinishTiming> instance;

  void Awake() override;
  void Reflect(tov::Reflector& r) override;
};
