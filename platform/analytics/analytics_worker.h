#pragma once
// Internal to the analytics back ends: the thread a dependency check runs on.
#include <functional>
#include <mutex>
#include <thread>

namespace tov {

class AnalyticsWorker {
 public:
  AnalyticsWorker() = default;
  AnalyticsWorker(const AnalyticsWorker&) = delete;
  AnalyticsWorker& operator=(const AnalyticsWorker&) = delete;
  /// Joins the job, unless the job itself is what is destroying its owner (the job's
  /// continuation may hold the last reference to it): then the thread just runs out.
  ~AnalyticsWorker();

  /// Runs `job` on a new thread, after the previous job has finished.
  void Run(std::function<void()> job);
  /// Returns once the running job (if any) has finished. Not from the job itself.
  void Wait();

 private:
  std::mutex mutex_;
  std::thread thread_;
};

}  // namespace tov
