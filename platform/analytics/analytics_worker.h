#pragma once
// Internal to the analytics back ends: the thread a dependency check runs on. In the
// browser, which gives the page no threads, the job waits in the MainThreadQueue instead
// and runs at the start of the next frame, so its continuation arrives later, as it does
// from a thread.
#include <functional>
#include <memory>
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
#ifdef __EMSCRIPTEN__
  struct Queued {
    std::function<void()> job;  ///< empty once taken to run
  };
  /// Runs the queued job now unless it has run or is running.
  static void RunQueued(const std::shared_ptr<Queued>& queued);
  std::shared_ptr<Queued> queued_;
#else
  std::mutex mutex_;
  std::thread thread_;
#endif
};

}  // namespace tov
