#pragma once
// The level-complete celebration: each time its object is activated, the particle systems
// of its children burst one after another, 0.5 s apart, each with its burst sound, and the
// closing sound follows the last one. Deactivating the object stops what is left. It rains
// over the interface or under it, as the page it celebrates needs.
#include "platform/core/component.h"
#include "platform/core/routine.h"

class ParticlesHandler : public tov::Component {
  TOV_COMPONENT(ParticlesHandler)

 public:
  static constexpr float kSpacing = 0.5f;

  void OnEnable() override;
  void OnDisable() override;
  /// Draws every burst over the user interface, or among the world's objects under it.
  void SetOverInterface(bool over);

 private:
  tov::Routine Celebrate();
};
