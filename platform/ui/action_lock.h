#pragma once
// One costing or granting action at a time. The buttons that start an action (a continue,
// a multiplier, a video for a booster, a spin, a booster's use) share its lock: the action
// begins at the press and is under way until its effect lands or it is called off, and all
// that time every button tied to the lock is inert (it takes no press and shows as off), so
// a second tap, 1 frame or a whole tween later, neither pays nor costs again.
//
//   if (!lock->Begin()) return;   // in the handler, before anything is paid or spent
//   ...                           // the effect lands, or the video is called off:
//   lock->End();
#include <memory>

namespace tov {

class ActionLock {
 public:
  /// Starts the action: false, and nothing changes, while one is under way.
  bool Begin() {
    if (busy_) return false;
    busy_ = true;
    return true;
  }
  /// The action is over (its effect landed, or it was called off); ending twice is harmless.
  void End() { busy_ = false; }
  bool busy() const { return busy_; }

 private:
  bool busy_ = false;
};

using ActionLockPtr = std::shared_ptr<ActionLock>;

inline ActionLockPtr MakeActionLock() { return std::make_shared<ActionLock>(); }

}  // namespace tov
