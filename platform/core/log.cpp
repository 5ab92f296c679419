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

// True for a C1 control character (U+0080-U+009F) encoded at `at`: terminals obey those too.
bool IsC1At(std::string_view line, size_t at) {
  return static_cast<unsigned char>(line[at]) == 0xc2 && at + 1 < line.size() &&
         static_cast<unsigned char>(line[at + 1]) >= 0x80 && static_cast<unsigned char>(line[at + 1]) <= 0x9f;
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// Text from outside (a push message's sender, a file name) must not start a line of its own
// or move a terminal's cursor: every control character is written as \xNN (C1 as \u00NN).
std::string Escaped(std::string_view line) {
  std::string out;
  out.reserve(line.size() + 8);
  for (size_t i = 0; i < line.size(); ++i) {
    char hex[8];
    if (IsControl(static_cast<unsigned char>(line[i]))) {
      std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(line[i]));
      out += hex;
    } else if (IsC1At(line, i)) {
      std::snprintf(hex, sizeof hex, "\\u%04x", static_cast<unsigned char>(line[i + 1]));
      out += hex;
      ++i;
    } else {
      out += line[i];
    }
  }
  return out;
}

bool NeedsEscape(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i)
    if (IsControl(static_cast<unsigned char>(line[i])) || IsC1At(line, i)) return true;
  return false;
}

}  // namespace

void Log::Write(std::string_view raw) {
  const std::string line = NeedsEscape(raw) ? Escaped(raw) : std::string(raw);
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.all.push_back(line);
  if (s.all.size() > kMaxKept) {
    const size_t drop = s.all.size() - kMaxKept / 2;
    s.all.erase(s.all.begin(), s.all.begin() + static_cast<long>(drop));
    s.drained = s.drained > drop ? s.drained - drop : 0;
  }
#ifdef __EMSCRIPTEN__
  // The page's standard output is the console's info level; its errors are warnings.
  if (s.echo) std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
#else
  if (s.echo) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
#endif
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
