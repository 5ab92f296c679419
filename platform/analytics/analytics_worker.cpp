#include "platform/analytics/analytics_worker.h"

#include <utility>

namespace tov {

AnalyticsWorker::~AnalyticsWorker() {
  std::lock_guard lock(mutex_);
  if (!thread_.joinable()) return;
  if (thread_.get_id() == std::this_thread::get_id()) {
    thread_.detach();
  } else {
    thread_.join();
  }
}

void AnalyticsWorker::Run(std::function<void()> job) {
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
  std::lock_guard lock(mutex_);
  if (thread_.joinable()) thread_.join();
}

}  // namespace tov
