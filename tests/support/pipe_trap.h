#pragma once
// A named pipe where the game expects a file. Opening or reading a pipe waits for a writer
// for good, so code that does not check what it opens hangs on it; the trap turns that into
// a failure: if the test still holds it after `patience`, the test program ends with a line
// naming the pipe.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace tov::testing {

class PipeTrap {
 public:
  explicit PipeTrap(std::filesystem::path path, std::chrono::seconds patience = std::chrono::seconds(60));
  ~PipeTrap();
  PipeTrap(const PipeTrap&) = delete;
  PipeTrap& operator=(const PipeTrap&) = delete;

 private:
  std::filesystem::path path_;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tov::testing
