#include "support/pipe_trap.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

namespace tov::testing {

PipeTrap::PipeTrap(std::filesystem::path path, std::chrono::seconds patience) : path_(std::move(path)) {
  if (::mkfifo(path_.c_str(), 0600) != 0) std::abort();
  thread_ = std::thread([this, patience] {
    std::unique_lock lock(mutex_);
    if (stop_.wait_for(lock, patience, [this] { return stopping_; })) return;
    // The thread that waits on the pipe cannot be woken in every case (it may hold the
    // other end itself): end the program, failing.
    std::fprintf(stderr, "pipe trap: the test still runs %lld s after making the named pipe %s; something waits on it\n",
                 static_cast<long long>(patience.count()), path_.c_str());
    std::_Exit(1);
  });
}

PipeTrap::~PipeTrap() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  thread_.join();
}

}  // namespace tov::testing
