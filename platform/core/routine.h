#pragma once
// Step routines: C++20 coroutines on a component that wait in game time between steps.
//
//   Routine BlinkEffect() { for (int i = 0; i < 4; ++i) { co_await Wait(0.07f); ... } }
//   StartRoutine(BlinkEffect());
#include <coroutine>
#include <exception>
#include <utility>

namespace tov {

class Routine {
 public:
  struct promise_type {
    float waitSeconds = 0.0f;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    // Errors are not thrown across frames in this code base.
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})), id_(o.id_) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
      id_ = o.id_;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Done() const { return !handle_ || handle_.done(); }
  /// Runs to the next wait (or the end).
  void Resume() {
    if (!Done()) handle_.resume();
  }
  /// Seconds of game time the routine asked to wait at its last suspension.
  float PendingWait() const { return handle_ ? handle_.promise().waitSeconds : 0.0f; }

  uint64_t id() const { return id_; }
  void SetId(uint64_t id) { id_ = id; }

 private:
  // Destroying a suspended coroutine's frame cancels it safely.
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_{};
  uint64_t id_ = 0;
};

/// `co_await Wait(s)`: resume after s seconds of game time (at the earliest next frame).
struct Wait {
  float seconds = 0.0f;
  explicit Wait(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().waitSeconds = seconds; }
  void await_resume() const noexcept {}
};

}  // namespace tov
