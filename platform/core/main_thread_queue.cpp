/*
 * Collects callbacks under a mutex until Drain runs them.
 */
#include "platform/core/main_thread_queue.h"

#include <mutex>
#include <vector>

namespace tov {
namespace {
std::mutex gMutex;
std::vector<std::function<void()>> gQueue;
}  // namespace

void MainThreadQueue::Post(std::function<void()> fn) {
  std::lock_guard lock(gMutex);
  gQueue.push_back(std::move(fn));
}

void MainThreadQueue::Drain() {
  // Callbacks run after the lock is released, so one may call Post without deadlock; its work
  // waits for the next Drain.
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(gMutex);
    batch.swap(gQueue);
  }
  for (auto& fn : batch) fn();
}

size_t MainThreadQueue::Pending() {
  std::lock_guard lock(gMutex);
  return gQueue.size();
}

}  // namespace tov
