/*
 * Fills and toggles a panel the scene has built, and finds the pop-up that can show a text now. A
 * missing panel or label is skipped, while the text is still kept in shownText.
 */
#include "platform/notifications/message_popup.h"

#include "platform/core/engine.h"
#include "platform/core/reflect.h"

namespace tov {

void MessagePopup::Show(const std::string& text) {
  shownText = text;
  if (message) message->text = text;
  if (panel) panel->SetActive(true);
}

void MessagePopup::Close() {
  if (panel) panel->SetActive(false);
}

bool MessagePopup::isShowing() const { return panel && panel->activeInHierarchy(); }

MessagePopup* MessagePopup::InScene(Engine& engine) {
  MessagePopup* found = nullptr;
  engine.ForEachObject([&](GameObject& obj) {
    // The first match wins; once it is found, the remaining objects are passed over.
    if (found || !obj.activeInHierarchy()) return;
    if (auto* popup = obj.GetComponent<MessagePopup>(); popup && popup->enabled()) found = popup;
  });
  return found;
}

void MessagePopup::Reflect(Reflector& r) {
  r.Field("panel", panel);
  r.Field("message", message);
  r.Field("shownText", shownText);
  r.Bind("Close", this, &MessagePopup::Close);
}

}  // namespace tov
