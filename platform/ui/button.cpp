#include "platform/ui/button.h"

#include "platform/core/reflect_json.h"

namespace tov {

void ClickEvent::AddListener(std::function<void()> handler, std::string label) {
  listeners_.push_back({std::move(handler), std::move(label)});
}

std::vector<std::string> ClickEvent::labels() const {
  std::vector<std::string> out;
  out.reserve(listeners_.size());
  for (auto& l : listeners_) out.push_back(l.label);
  return out;
}

void ClickEvent::Invoke() const {
  // A copy, so a handler that changes the list does not pull it from under this loop.
  std::vector<Listener> now = listeners_;
  for (auto& l : now)
    if (l.fn) l.fn();
}

void Button::Reflect(Reflector& r) {
  r.Field("interactable", interactable);
  if (lock) r.Value("busy", lock->busy());
  r.Field("onClick", onClick.labels());
}

void Button::ReflectAsValue(Reflector& r, std::string_view fieldName) {
  Reflector::Json value{{"interactable", interactable}};
  if (lock) value["busy"] = lock->busy();
  r.Value(fieldName, std::move(value));
}

}  // namespace tov
