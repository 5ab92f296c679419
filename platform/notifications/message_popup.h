#pragma once
// The scheduler's message pop-up: a small panel that a scene may carry, in which
// LocalNotifications::ShowMessage puts a text. The scene builds the look (see the scenes'
// PlaceMessagePopup) and hands the panel and its label to this component; the panel stays
// up until its button calls Close. A scene without one shows no text.
#include <string>

#include "platform/core/component.h"
#include "platform/core/engine_module.h"
#include "platform/core/ref.h"
#include "platform/ui/widgets.h"

namespace tov {

class MessagePopup : public Component {
  TOV_COMPONENT(MessagePopup)

 public:
  /// What is shown and hidden; inactive until a text comes.
  Ref<GameObject> panel;
  Ref<Text> message;
  /// The last text shown ("" before any).
  std::string shownText;

  /// Puts `text` on the panel and shows it.
  void Show(const std::string& text);
  /// Hides the panel (its button's handler).
  void Close();
  bool isShowing() const;

  /// The pop-up of the active scene (or of the objects kept across loads) on an object that
  /// is active, else null.
  static MessagePopup* InScene(Engine& engine);

  void Reflect(Reflector& r) override;
};

}  // namespace tov
