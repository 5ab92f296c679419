#include "platform/analytics/analytics_worker.h"

#include <utility>

#include "platform/core/main_thread_queue.h"

namespace tov {

AnalyticsWorker::~AnalyticsWorker() {
  // Without threads, finishing the job here stands for joining the thread: it runs to its
  // end before the owner goes. Inside the job (the job destroying its owner) it was already
  // taken, so nothing runs.
  RunQueued(queued_);
  std::lock_guard lock(mutex_);
  if (!thread_.joinable()) return;
  if (thread_.get_id() == std::this_thread::get_id()) {
    thread_.detach();
  } else {
    thread_.join();
  }
}

void AnalyticsWorker::RunQueued(const std::shared_ptr<Queued>& queued) {
  if (!queued || !queued->job) return;
  std::function<void()> job = std::move(queued->job);
  queued->job = nullptr;
  job();
  // Dropping the job here may destroy the back end that owns this worker; nothing after
  // this line may touch it.
}

void AnalyticsWorker::Run(std::function<void()> job) {
  if (threads_ == Threads::None) {
    RunQueued(queued_);
    auto queued = std::make_shared<Queued>();
    queued->job = std::move(job);
    queued_ = queued;
    MainThreadQueue::Post([weak = std::weak_ptr<Queued>(queued)] {
      // Held for the call: the job may destroy the worker that owns it.
      if (std::shared_ptr<Queued> q = weak.lock()) RunQueued(q);
    });
    return;
  }
  std::lock_guard lock(mutex_);
  if (thread_.joinable()) thread_.join();
  thread_ = std::thread([job = std::move(job)]() mutable {
    job();
    // Dropping the job here may destroy the back end that owns this worker; nothing after
    // this line may touch it.
    job = nullptr;
  });
}

void AnalyticsWorker::Wait() {
  if (threads_ == Threads::None) return RunQueued(queued_);
  std::lock_guard lock(mutex_);
  if (thread_.joinable()) thread_.join();
}

}  // namespace tov
