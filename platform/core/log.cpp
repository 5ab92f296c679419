/*
 * Keeps log lines in one mutex-guarded list, where `drained` marks how far Drain has read, so
 * Lines can still return what was drained.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <mutex>

namespace tov {
namespace {

// A long session must not grow without bound: only the newest lines are kept.
constexpr size_t kMaxKept = 20000;

struct LogState {
  std::mutex mutex;
  std::vector<std::string> all;
  size_t drained = 0;
  bool echo = false;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::Write(std::string_view line) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.all.emplace_back(line);
  if (s.all.size() > kMaxKept) {
    // Cutting to half makes the costly erase rare: at 20001 lines, 10001 go and 10000 stay.
    const size_t drop = s.all.size() - kMaxKept / 2;
    s.all.erase(s.all.begin(), s.all.begin() + static_cast<long>(drop));
    // The mark shifts with the lines: 15000 becomes 4999, while 3000 becomes 0, and the undrained
    // lines among those dropped are lost.
    s.drained = s.drained > drop ? s.drained - drop : 0;
  }
  // A string_view need not end in a null, hence the explicit length.
  if (s.echo) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

std::vector<std::string> Log::Drain() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::vector<std::string> out(s.all.begin() + static_cast<long>(s.drained), s.all.end());
  s.drained = s.all.size();
  return out;
}

std::vector<std::string> Log::Lines() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.all;
}

void Log::Clear() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.all.clear();
  s.drained = 0;
}

void Log::SetEcho(bool echo) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

}  // namespace tov
