#pragma once
// The device's wall clock: the local date and time. Tests and the scenario runner install a
// fake one, which has no time zone (its local time is the time it was set to, whatever the
// machine's zone) and moves only when told to, so runs repeat exactly.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace tov {

using WallTime = std::chrono::system_clock::time_point;

/// A local calendar date and time of day.
struct LocalDateTime {
  int year = 2028, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  bool operator==(const LocalDateTime&) const = default;
};

class Clock {
 public:
  /// Now (the fake time while one is set).
  static WallTime Now();
  /// Today's local date formatted "MM/dd" (the fake one while set).
  static std::string Today();

  /// Sets the fake day "MM/dd", keeping the fake time of day and year (a new fake starts in
  /// 2028, a leap year, at 12:00:00). False (and nothing changes) if malformed or not a day
  /// of that year.
  static bool SetFake(const std::string& monthDay);
  /// Sets the fake local time, "YYYY-MM-DDTHH:MM:SS"; false (and nothing changes) if malformed.
  static bool SetFakeNow(const std::string& localTime);
  /// Moves a fake clock on by `seconds` (0 or more); does nothing to the real one.
  static void AdvanceFake(double seconds);
  static void ClearFake();
  static bool IsFake();

  /// True for a well-formed "MM/dd" with a month 01-12 and a day valid in some year.
  static bool IsValidMonthDay(const std::string& monthDay);
  /// "YYYY-MM-DDTHH:MM:SS" read as a local time; nullopt if malformed or not a real date.
  static std::optional<LocalDateTime> ParseLocal(const std::string& text);
  /// The local date and time of `t` (zone-free while the clock is fake).
  static LocalDateTime ToLocal(WallTime t);
  /// "YYYY-MM-DDTHH:MM:SS" of `t` in local time (zone-free while the clock is fake).
  static std::string FormatLocal(WallTime t);
  /// Milliseconds since 1970-01-01 UTC, the form times are stored in.
  static int64_t ToUnixMs(WallTime t);
  static WallTime FromUnixMs(int64_t ms);
};

}  // namespace tov
