#pragma once
// Weak references to engine objects. A Ref tests false once its target has been destroyed
// (at the end of the frame in which Destroy was called), so "is the live controller still
// there?" reads `if (GameManager::instance)`.
#include <cassert>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace tov {

class Object;

/// Shared by an object and every Ref to it; the object clears `target` when it dies.
struct ObjectHandle {
  Object* target = nullptr;
};

/// Base of everything a Ref can point at: game objects and components.
class Object {
 public:
  Object() : handle_(std::make_shared<ObjectHandle>(ObjectHandle{this})), id_(NextId()) {}
  // A copy is a new object with its own identity.
  Object(const Object&) : handle_(std::make_shared<ObjectHandle>(ObjectHandle{this})), id_(NextId()) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { handle_->target = nullptr; }

  const std::shared_ptr<ObjectHandle>& Handle() const { return handle_; }
  /// Stable id for the life of the process, for logs and deterministic ordering.
  uint64_t InstanceId() const { return id_; }

 private:
  static uint64_t NextId() {
    static uint64_t next = 0;
    return ++next;
  }
  std::shared_ptr<ObjectHandle> handle_;
  uint64_t id_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->Handle() : nullptr) {}
  template <class U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const {
    if (!handle_ || !handle_->target) return nullptr;
    return static_cast<T*>(handle_->target);
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* p = get();
    assert(p && "dereferencing a Ref whose target is gone");
    return p;
  }
  T& operator*() const { return *operator->(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { handle_.reset(); }

 private:
  std::shared_ptr<ObjectHandle> handle_;
};

}  // namespace tov
