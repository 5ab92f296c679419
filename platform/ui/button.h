#pragma once
// A button: the pointer pressed and released over it while it is interactable runs its
// click handlers. It is hit through the drawn elements (an Image, a Text) on its object or
// its children; see ui_module.h.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/action_lock.h"

namespace tov {

/// An ordered list of click handlers, each with a label for the inspector.
class ClickEvent {
 public:
  void AddListener(std::function<void()> handler, std::string label = "function");
  /// Binds a component's member through a Ref: once the component is destroyed the
  /// handler does nothing. The label is "<Type>.<methodName>".
  template <class C>
    requires std::is_base_of_v<Component, C>
  void AddListener(C* target, void (C::*method)(), std::string_view methodName = {}) {
    Ref<C> ref(target);
    std::string label(target->TypeName());
    if (!methodName.empty()) label += "." + std::string(methodName);
    AddListener([ref, method] {
      if (C* live = ref.get()) (live->*method)();
    }, std::move(label));
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  std::vector<std::string> labels() const;
  /// Runs every handler in the order added. Handlers may add or remove handlers; those
  /// changes apply from the next click.
  void Invoke() const;

 private:
  struct Listener {
    std::function<void()> fn;
    std::string label;
  };
  std::vector<Listener> listeners_;
};

class Button : public Component {
  TOV_COMPONENT(Button)

 public:
  /// A button that is not interactable ignores the pointer but still hides what is behind it.
  bool interactable = true;
  ClickEvent onClick;
  /// The action this button starts, if it costs or grants: while it is under way the
  /// button takes no press (action_lock.h).
  ActionLockPtr lock;

  /// Not waiting for its action's effect.
  bool ready() const { return !lock || !lock->busy(); }
  /// Interactable, ready, enabled and on an active object.
  bool IsInteractable() const { return interactable && ready() && isActiveAndEnabled(); }

  void Reflect(Reflector& r) override;
  /// Shows as its interactable flag (and "busy" while its action is under way).
  void ReflectAsValue(Reflector& r, std::string_view fieldName) override;
};

}  // namespace tov
