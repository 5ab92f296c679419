/*
 * Turns a press of Escape into a click on one registered close button, or into the fallback when
 * no pop-up takes it.
 */
#include "platform/ui/back_key.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/input/input.h"

namespace tov {

bool PopupShown(const GameObject* popup) { return popup && popup->activeInHierarchy() && popup->localScale().x >= 0.5f; }

void BackKey::Add(GameObject* popup, Button* close) { popups_.emplace_back(popup, close); }

bool BackKey::CloseTopMost() const {
  for (auto it = popups_.rbegin(); it != popups_.rend(); ++it) {
    const auto& [popup, close] = *it;
    if (!PopupShown(popup.get()) || !close || !close->IsInteractable()) continue;
    // One press clicks one button at most; returning straight after it also means a handler that
    // calls Add cannot upset this walk over popups_.
    close->onClick.Invoke();
    return true;
  }
  return false;
}

void BackKey::Update() {
  if (!Input::GetKeyDown(Key::Escape)) return;
  if (!CloseTopMost() && otherwise) otherwise();
}

void BackKey::Reflect(Reflector& r) {
  std::vector<Ref<GameObject>> popups;
  for (const auto& entry : popups_) popups.push_back(entry.first);
  r.Field("popups", popups);
}

}  // namespace tov
