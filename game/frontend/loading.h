#pragma once
// The loading scene: the game's first scene. It waits 2 s, then opens the home scene.
// `LoadingBar` fills the scene's progress bar over the same wait.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/widgets.h"

class Loading : public tov::Component {
  TOV_COMPONENT(Loading)

 public:
  /// Seconds the loading scene shows before the home scene opens.
  static constexpr float kSeconds = 2.0f;

  /// The scene starts the wait as soon as it shows.
  void Start() override { LoadHomePage(); }
  void Reflect(tov::Reflector& r) override;

  /// Schedules HomePage after 2 s.
  void LoadHomePage();
  /// Loads the scene "HomePage".
  void HomePage();
};

/// Fills an image from empty to full over `seconds` of game time, starting with its scene.
class LoadingBar : public tov::Component {
  TOV_COMPONENT(LoadingBar)

 public:
  tov::Ref<tov::Image> fill;
  float seconds = Loading::kSeconds;

  void Update() override;
  void Reflect(tov::Reflector& r) override;

 private:
  float elapsed_ = 0.0f;
};
