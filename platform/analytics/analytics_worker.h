#pragma once
// Internal to the analytics back ends: the thread a dependency check runs on. With no
// threads (a browser page, or Threads::None natively) the job waits in the MainThreadQueue
// instead and runs at the start of the next frame, so its continuation arrives later, as it
// does from a thread.
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/core/threads.h"

namespace tov {

class AnalyticsWorker {
 public:
  explicit AnalyticsWorker(Threads threads) : threads_(threads) {}
  AnalyticsWorker(const AnalyticsWorker&) = delete;
  AnalyticsWorker& operator=(const AnalyticsWorker&) = delete;
  /// Joins the job (without threads: runs it now), unless the job itself is what is
  /// destroying its owner (the job's continuation may hold the last reference to it): then
  /// the thread just runs out.
  ~AnalyticsWorker();

  /// Runs `job` on a new thread (or queued), after the previous job has finished.
  void Run(std::function<void()> job);
  /// Returns once the running job (if any) has finished. Not from the job itself.
  void Wait();

 private:
  struct Queued {
    std::function<void()> job;  ///< empty once taken to run
  };
  /// Runs the queued job now unless it has run or is running.
  static void RunQueued(const std::shared_ptr<Queued>& queued);

  const Threads threads_;
  // Without threads.
  std::shared_ptr<Queued> queued_;
  // With them.
  std::mutex mutex_;
  std::thread thread_;
};

}  // namespace tov
