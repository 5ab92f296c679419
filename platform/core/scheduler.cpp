/*
 * Runs delayed calls and routine wake-ups from one queue, ordered by due time and then by sequence
 * number, so entries due at the same time run in the order they were scheduled. A routine that has
 * not finished after its step is queued again through WakeAt.
 */
#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace tov {

void Scheduler::At(double due, Ref<Component> owner, std::function<void()> fn) {
  // Recorded now because a Ref reads null both when no owner was given and when the owner has
  // since died. RunDue runs the first kind and drops the second.
  bool hasOwner = static_cast<bool>(owner);
  queue_.push(Entry{due, nextSeq_++, std::move(owner), hasOwner, 0, std::move(fn)});
}

void Scheduler::WakeAt(double due, Ref<Component> owner, uint64_t routineId) {
  queue_.push(Entry{due, nextSeq_++, std::move(owner), true, routineId, nullptr});
}

void Scheduler::CancelCalls(const Component* owner) {
  std::vector<Entry> keep;
  // A priority queue cannot remove from its middle, so it is drained and rebuilt. Kept entries
  // hold on to their sequence numbers, so their order does not change. Routine wake-ups stay, even
  // those of this owner.
  while (!queue_.empty()) {
    Entry e = queue_.top();
    queue_.pop();
    if (e.routineId != 0 || !e.hasOwner || e.owner.get() != owner) keep.push_back(std::move(e));
  }
  for (auto& e : keep) queue_.push(std::move(e));
}

void Scheduler::Bury(std::vector<Routine> routines) {
  // Returning destroys the parameter and with it the coroutine frames. During a pass that could
  // free the frame that is executing.
  if (!running_) return;  // nothing is executing: the frames can go now
  for (auto& r : routines) graveyard_.push_back(std::move(r));
}

void Scheduler::RunDue(double now) {
  const uint64_t passStart = nextSeq_;
  running_ = true;
  // Entries scheduled during this pass wait for the next frame, even with no delay.
  std::vector<Entry> deferred;
  while (!queue_.empty() && queue_.top().due <= now + 1e-9) {
    Entry e = queue_.top();
    queue_.pop();
    // With passStart 10, a call that schedules another gives it number 10 or higher, so it is set
    // aside. Without this, a call that reschedules itself with no delay would keep the loop going
    // forever.
    if (e.seq >= passStart) {
      deferred.push_back(std::move(e));
      continue;
    }
    Component* owner = e.owner.get();
    if (e.hasOwner && (!owner || owner->destroyed_)) continue;
    if (e.routineId == 0) {
      e.fn();
      continue;
    }
    auto& list = owner->routines_;
    auto it = std::find_if(list.begin(), list.end(), [&](const Routine& r) { return r.id() == e.routineId; });
    if (it == list.end()) continue;  // stopped
    it->Resume();
    // The step may have stopped every routine of the owner (or started new ones).
    it = std::find_if(list.begin(), list.end(), [&](const Routine& r) { return r.id() == e.routineId; });
    if (it == list.end()) continue;
    if (it->Done()) {
      list.erase(it);
    } else {
      // Counted from now, not from the entry's due time: a step due at 1.00 that runs at 1.01 and
      // waits 0.07 wakes at 1.08.
      WakeAt(now + it->PendingWait(), e.owner, e.routineId);
    }
  }
  // Put back only after the loop, which would otherwise pop them again at once.
  for (auto& e : deferred) queue_.push(std::move(e));
  running_ = false;
  graveyard_.clear();
}

void Scheduler::Clear() {
  while (!queue_.empty()) queue_.pop();
  graveyard_.clear();
}

}  // namespace tov
