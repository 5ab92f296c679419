#pragma once
// The thread a stand-in ad network works on: jobs run there, one at a time, in the order
// they fall due, never on the caller's thread. Its clock is either the wall clock (the
// window, where a load really takes half a second) or a stepped clock that only the owner
// moves (headless runs): its jobs run only inside AdvanceTo, which returns once every job
// due by then has run, so a headless run repeats exactly. A page in a browser has no
// threads: there the jobs run on the caller's thread inside AdvanceTo, at the end of a
// frame, never inside the call that asked for them; so do they with Threads::None natively.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/threads.h"

namespace tov {

class NetworkThread {
 public:
  enum class Clock { Real, Stepped };

  /// With Threads::None (a browser page) the jobs run inside AdvanceTo instead.
  NetworkThread(Clock clock, Threads threads);
  /// Drops the jobs not yet run and joins the thread.
  ~NetworkThread();
  NetworkThread(const NetworkThread&) = delete;
  NetworkThread& operator=(const NetworkThread&) = delete;

  Clock clock() const { return clock_; }
  /// Runs `job` on the thread `seconds` from now (0: as soon as the clock allows). Any thread.
  void After(double seconds, std::function<void()> job);
  /// Moves a stepped clock on to `now` (seconds), and returns once every job due by then,
  /// and every job those scheduled that is also due, has run. Without a thread of its own
  /// it runs the due jobs here, on either clock. Not from a job.
  void AdvanceTo(double now);
  /// True on the network's own thread.
  bool IsCurrent() const { return ownThread_ && std::this_thread::get_id() == thread_.get_id(); }

 private:
  struct Job {
    double due;
    uint64_t seq;
    std::function<void()> fn;
  };
  double NowLocked() const;
  bool HasDueLocked() const;
  /// Runs the earliest job with the lock let go meanwhile.
  void RunNextLocked(std::unique_lock<std::mutex>& lock);
  void Loop();

  const Clock clock_;
  const bool ownThread_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::vector<Job> jobs_;  // a heap, earliest due first
  uint64_t nextSeq_ = 0;
  double steppedNow_ = 0;
  bool running_ = false;    // a job is running now
  bool advancing_ = false;  // the stepped clock's owner is in AdvanceTo
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace tov
