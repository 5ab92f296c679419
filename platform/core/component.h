#pragma once
// Components: the engine calls their hooks at fixed points of the frame (see engine.h).
#include <coroutine>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/component_class.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace tov {

class Collider;
class Collider2D;
class Reflector;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  /// The component's class name, as scenes and the scenario runner call it.
  virtual std::string_view TypeName() const = 0;
  /// A copy of this component for a cloned object (fields copied as they are).
  virtual std::unique_ptr<Component> CloneComponent() const = 0;
  /// The record of this component's class, which GetComponent asks (see component_class.h).
  virtual ComponentClass& Class() const = 0;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

  // --- hooks ---
  /// Created: once, after the scene that holds it is built (or at once when added later).
  virtual void Awake() {}
  virtual void OnEnable() {}
  /// Before the first per-frame hook.
  virtual void Start() {}
  /// Every frame, also while the time scale is 0.
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  /// Lists the fields (and bindable methods) under their names, for the inspector.
  virtual void Reflect(Reflector&) {}
  /// How this component shows when another component's field refers to it.
  virtual void ReflectAsValue(Reflector& r, std::string_view fieldName);

  // --- step routines ---
  /// Runs the routine up to its first wait; it then resumes on game time.
  void StartRoutine(Routine routine);
  /// The only cancellation: ends every routine of this component.
  void StopAllRoutines();
  size_t RunningRoutines() const { return routines_.size(); }

  bool started() const { return started_; }
  bool awoken() const { return awoken_; }

 private:
  friend class GameObject;
  friend class Engine;
  friend class Scheduler;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;
  bool destroyed_ = false;
  size_t liveIndex_ = static_cast<size_t>(-1);
  std::vector<Routine> routines_;
};

/// Declares a component's type name and copy; put it first in the class body.
#define TOV_COMPONENT(Type)                                                   \
 public:                                                                      \
  std::string_view TypeName() const override { return #Type; }              \
  std::unique_ptr<::tov::Component> CloneComponent() const override {        \
    return std::make_unique<Type>(*this);                                     \
  }                                                                           \
  ::tov::ComponentClass& Class() const override {                             \
    static ::tov::ComponentClass record{typeid(Type)};                        \
    return record;                                                            \
  }

/// `c` as a T, or null: dynamic_cast's answer, learnt once per class of `c`.
template <class T>
T* ComponentAs(Component* c) {
  if (!c) return nullptr;
  if constexpr (std::is_base_of_v<T, Component>) {
    return c;
  } else {
    ComponentClass& record = c->Class();
    const int slot = ComponentClass::SlotOf<std::remove_cv_t<T>>();
    // A class that did not declare itself shares its base's record: ask dynamic_cast.
    if (slot < 0 || &typeid(*c) != &record.type()) return dynamic_cast<T*>(c);
    switch (record.Known(slot)) {
      case ComponentClass::Answer::Yes: return static_cast<T*>(c);
      case ComponentClass::Answer::No: return nullptr;
      case ComponentClass::Answer::Unknown: break;
    }
    T* t = dynamic_cast<T*>(c);
    record.Learn(slot, t != nullptr);
    return t;
  }
}

}  // namespace tov
