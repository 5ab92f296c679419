#include "platform/core/clock.h"

#include <cctype>
#include <ctime>
#include <mutex>

namespace tov {
namespace {
std::mutex gMutex;
std::optional<std::string> gFake;
}  // namespace

std::string Clock::Today() {
  {
    std::lock_guard lock(gMutex);
    if (gFake) return *gFake;
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[8];
  std::strftime(buf, sizeof buf, "%m/%d", &local);
  return buf;
}

bool Clock::IsValidMonthDay(const std::string& s) {
  if (s.size() != 5 || s[2] != '/') return false;
  for (int i : {0, 1, 3, 4})
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  int month = (s[0] - '0') * 10 + (s[1] - '0');
  int day = (s[3] - '0') * 10 + (s[4] - '0');
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month >= 1 && month <= 12 && day >= 1 && day <= kDays[month - 1];
}

bool Clock::SetFake(const std::string& monthDay) {
  if (!IsValidMonthDay(monthDay)) return false;
  std::lock_guard lock(gMutex);
  gFake = monthDay;
  return true;
}

void Clock::ClearFake() {
  std::lock_guard lock(gMutex);
  gFake.reset();
}

}  // namespace tov
