#include "platform/ads/network_thread.h"

#include <algorithm>
#include <cassert>
#include <chrono>

namespace tov {
namespace {

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Heap order: the earliest due first, equal dues in the order they were asked for.
bool Later(const auto& a, const auto& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }

}  // namespace

NetworkThread::NetworkThread(Clock clock, Threads threads) : clock_(clock), ownThread_(threads == Threads::Own) {
  if (ownThread_) thread_ = std::thread([this] { Loop(); });
}

NetworkThread::~NetworkThread() {
  std::vector<Job> dropped;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    dropped.swap(jobs_);
  }
  wake_.notify_all();
  idle_.notify_all();
  dropped.clear();  // outside the lock: what the jobs held may ask for more
  if (!ownThread_) return;
  // A job must never hold what owns this thread: the thread cannot join itself.
  assert(!IsCurrent() && "a network thread's job destroyed its own thread");
  thread_.join();
}

double NetworkThread::NowLocked() const { return clock_ == Clock::Real ? WallSeconds() : steppedNow_; }

bool NetworkThread::HasDueLocked() const {
  // A stepped clock runs jobs only while its owner moves it, never alongside the frame.
  if (clock_ == Clock::Stepped && !advancing_) return false;
  return !jobs_.empty() && jobs_.front().due <= NowLocked();
}

void NetworkThread::After(double seconds, std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    jobs_.push_back({NowLocked() + std::max(0.0, seconds), nextSeq_++, std::move(job)});
    std::push_heap(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) { return Later(a, b); });
  }
  wake_.notify_all();
}

void NetworkThread::AdvanceTo(double now) {
  // The wall clock moves by itself; taking the lock here would only tie the threads together.
  if (clock_ != Clock::Stepped && ownThread_) return;
  std::unique_lock lock(mutex_);
  steppedNow_ = std::max(steppedNow_, now);
  advancing_ = true;
  if (!running_ && !HasDueLocked()) {
    // Nothing due: the thread is not woken, so an idle network costs the frame nothing.
    advancing_ = false;
    return;
  }
  if (ownThread_) {
    wake_.notify_all();
    idle_.wait(lock, [this] { return stop_ || (!running_ && !HasDueLocked()); });
  } else {
    while (!stop_ && HasDueLocked()) RunNextLocked(lock);
  }
  advancing_ = false;
}

void NetworkThread::RunNextLocked(std::unique_lock<std::mutex>& lock) {
  std::pop_heap(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) { return Later(a, b); });
  std::function<void()> fn = std::move(jobs_.back().fn);
  jobs_.pop_back();
  running_ = true;
  lock.unlock();
  fn();
  fn = nullptr;  // what the job held goes here, on this thread, outside the lock
  lock.lock();
  running_ = false;
}

void NetworkThread::Loop() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (HasDueLocked()) {
      RunNextLocked(lock);
      continue;
    }
    idle_.notify_all();
    if (jobs_.empty() || clock_ == Clock::Stepped) {
      wake_.wait(lock);
    } else {
      const double wait = jobs_.front().due - WallSeconds();
      wake_.wait_for(lock, std::chrono::duration<double>(std::max(0.0, wait)));
    }
  }
}

}  // namespace tov
