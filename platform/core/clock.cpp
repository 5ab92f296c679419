#include "platform/core/clock.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace tov {
namespace {

using std::chrono::milliseconds;

std::mutex gMutex;
// The fake clock's instant; its civil time is read as UTC, which is what makes it zone-free.
std::optional<int64_t> gFakeMs;
double gFakeCarryMs = 0;  // the part of a millisecond that AdvanceFake has not yet counted

constexpr LocalDateTime kFakeStart{2028, 1, 1, 12, 0, 0};

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
int64_t DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, which puts the leap day at the very end. For 1970-01-01 this
  // gives year 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 is 719468, so the
  // result is 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int64_t ZoneFreeMs(const LocalDateTime& t) {
  int64_t days = DaysFromCivil(t.year, t.month, t.day);
  return ((days * 24 + t.hour) * 60 + t.minute) * 60000 + static_cast<int64_t>(t.second) * 1000;
}

LocalDateTime FromTm(const std::tm& tm) {
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// Reads `count` digits at `at`; -1 if any is not a digit.
int Digits(const std::string& s, size_t at, size_t count) {
  int v = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

LocalDateTime FakeCivilLocked() {
  std::time_t secs = static_cast<std::time_t>(std::floor(static_cast<double>(*gFakeMs) / 1000.0));
  std::tm tm{};
  gmtime_r(&secs, &tm);
  return FromTm(tm);
}

}  // namespace

WallTime Clock::Now() {
  {
    std::lock_guard lock(gMutex);
    // Kept in range by every setter.
    if (gFakeMs) return WallTime(std::chrono::duration_cast<WallTime::duration>(milliseconds(*gFakeMs)));
  }
  return std::chrono::system_clock::now();
}

std::string Clock::Today() {
  LocalDateTime t = ToLocal(Now());
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d/%02d", t.month, t.day);
  return buf;
}

bool Clock::IsValidMonthDay(const std::string& s) {
  if (s.size() != 5 || s[2] != '/') return false;
  int month = Digits(s, 0, 2), day = Digits(s, 3, 2);
  // 2028 is a leap year: every day of some year is a day of it.
  return month >= 1 && month <= 12 && day >= 1 && day <= DaysIn(2028, month);
}

std::optional<LocalDateTime> Clock::ParseLocal(const std::string& s) {
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':') return std::nullopt;
  LocalDateTime t{Digits(s, 0, 4), Digits(s, 5, 2), Digits(s, 8, 2), Digits(s, 11, 2), Digits(s, 14, 2), Digits(s, 17, 2)};
  // A field with a non-digit is -1 and fails these ranges. The month is tested before the day
  // because DaysIn uses it as a table index.
  if (t.year < 1970 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysIn(t.year, t.month) || t.hour < 0 ||
      t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
    return std::nullopt;
  return t;
}

bool Clock::SetFake(const std::string& monthDay) {
  if (!IsValidMonthDay(monthDay)) return false;
  std::lock_guard lock(gMutex);
  LocalDateTime t = gFakeMs ? FakeCivilLocked() : kFakeStart;
  t.month = Digits(monthDay, 0, 2);
  t.day = Digits(monthDay, 3, 2);
  // 02/29 passes the check above but is refused here when the fake year is not a leap year, before
  // any state has changed.
  if (t.day > DaysIn(t.year, t.month)) return false;
  gFakeMs = ZoneFreeMs(t);
  gFakeCarryMs = 0;
  return true;
}

bool Clock::InRange(const LocalDateTime& t) { return InRange(ZoneFreeMs(t)); }

bool Clock::SetFakeNow(const std::string& localTime) {
  std::optional<LocalDateTime> t = ParseLocal(localTime);
  if (!t || !InRange(*t)) return false;
  std::lock_guard lock(gMutex);
  gFakeMs = ZoneFreeMs(*t);
  gFakeCarryMs = 0;
  return true;
}

void Clock::AdvanceFake(double seconds) {
  if (!(seconds > 0)) return;
  std::lock_guard lock(gMutex);
  if (!gFakeMs) return;
  // Frames of 1/60 s do not divide into milliseconds: carry the rest so an hour of frames
  // moves the clock by an hour.
  double ms = seconds * 1000.0 + gFakeCarryMs;
  double whole = std::floor(ms);
  gFakeCarryMs = ms - whole;
  // Compared as doubles first: a day of seconds past the range must not overflow the sum.
  const double room = static_cast<double>(kLatestUnixMs - *gFakeMs);
  if (!(whole < room)) {
    *gFakeMs = kLatestUnixMs;
    gFakeCarryMs = 0;
    return;
  }
  *gFakeMs += static_cast<int64_t>(whole);
}

void Clock::ClearFake() {
  std::lock_guard lock(gMutex);
  gFakeMs.reset();
  gFakeCarryMs = 0;
}

bool Clock::IsFake() {
  std::lock_guard lock(gMutex);
  return gFakeMs.has_value();
}

LocalDateTime Clock::ToLocal(WallTime t) {
  const int64_t ms = ToUnixMs(t);
  // Rounds down rather than toward zero, so -1 ms falls in the last second before 1970 and not in
  // the first one after.
  std::time_t secs = static_cast<std::time_t>(std::floor(static_cast<double>(ms) / 1000.0));
  std::tm tm{};
  // The zone depends on whether the clock is fake at this moment, not on where t came from: a real
  // time converted while a fake is set is read as UTC.
  if (IsFake()) {
    gmtime_r(&secs, &tm);
  } else {
    localtime_r(&secs, &tm);
  }
  return FromTm(tm);
}

std::string Clock::FormatLocal(WallTime t) {
  LocalDateTime l = ToLocal(t);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", l.year, l.month, l.day, l.hour, l.minute, l.second);
  return buf;
}

int64_t Clock::ToUnixMs(WallTime t) {
  return std::chrono::duration_cast<milliseconds>(t.time_since_epoch()).count();
}

std::optional<WallTime> Clock::FromUnixMs(int64_t ms) {
  if (!InRange(ms)) return std::nullopt;
  return WallTime(std::chrono::duration_cast<WallTime::duration>(milliseconds(ms)));
}

}  // namespace tov
