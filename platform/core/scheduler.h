#pragma once
// Delayed calls and routine wake-ups, both on game time. A call owned by a component is
// dropped when that component is gone; so is a wake-up of a stopped routine.
#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace tov {

class Component;

class Scheduler {
 public:
  /// Runs `fn` once when game time reaches `due`. With an owner, only while it lives.
  void At(double due, Ref<Component> owner, std::function<void()> fn);
  /// Wakes routine `routineId` of `owner` at `due`.
  void WakeAt(double due, Ref<Component> owner, uint64_t routineId);
  /// Drops the pending calls of one owner (CancelInvoke).
  void CancelCalls(const Component* owner);
  /// Runs every call and wake-up due at `now` that was scheduled before this pass began.
  void RunDue(double now);
  /// Keeps stopped routines until the running pass is over (one may be running now).
  void Bury(std::vector<Routine> routines);
  size_t Pending() const { return queue_.size(); }
  void Clear();

 private:
  struct Entry {
    double due;
    uint64_t seq;
    Ref<Component> owner;
    bool hasOwner;
    uint64_t routineId;  // 0 for a plain call
    std::function<void()> fn;
  };
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
  };
  std::priority_queue<Entry, std::vector<Entry>, Later> queue_;
  std::vector<Routine> graveyard_;
  bool running_ = false;
  uint64_t nextSeq_ = 0;
};

}  // namespace tov
