#pragma once
// Escape, and a phone's back key (which arrives as Escape), close the top-most pop-up that
// offers closing, as a click on its close button would. A scene registers each pop-up with
// its close button as it builds it; one built later is drawn over the earlier ones, so it
// is asked first. A pop-up offers closing while it is shown and its button takes a press
// (active and interactable): a wheel that hides its close button while it turns keeps the
// key too.
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/button.h"

namespace tov {

/// Active, and open or more than half-way there (pop-ups open with a scale tween): a press
/// during the opening tween closes it again.
bool PopupShown(const GameObject* popup);

class BackKey : public Component {
  TOV_COMPONENT(BackKey)

 public:
  /// `popup` is what is shown while it is open (PopupShown), `close` its close button.
  void Add(GameObject* popup, Button* close);
  /// Clicks the close button of the top-most pop-up that offers closing; false when none does.
  bool CloseTopMost() const;

  /// What a press no pop-up takes does (the play scene pauses); nothing by default.
  std::function<void()> otherwise;

  /// Acts on an Escape pressed since the last frame. Runs while the game is paused.
  void Update() override;
  void Reflect(Reflector& r) override;

 private:
  std::vector<std::pair<Ref<GameObject>, Ref<Button>>> popups_;
};

}  // namespace tov
