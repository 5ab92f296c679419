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
  /// The times the clock holds, in milliseconds since 1970-01-01 UTC: from then to the end of
  /// 2199, well inside what a WallTime holds (to 2262), so a week or a year added to any of
  /// them still fits. Stored times outside are damage, and the fake clock is never set there.
  static constexpr int64_t kEarliestUnixMs = 0;
  static constexpr int64_t kLatestUnixMs = 7258118399999;  // 2199-12-31T23:59:59.999
  /// The same range as local times, for messages.
  static constexpr const char* kEarliestText = "1970-01-01T00:00:00";
  static constexpr const char* kLatestText = "2199-12-31T23:59:59";

  /// Now (the fake time while one is set).
  static WallTime Now();
  /// Today's local date formatted "MM/dd" (the fake one while set).
  static std::string Today();

  /// Sets the fake day "MM/dd", keeping the fake time of day and year (a new fake starts in
  /// 2028, a leap year, at 12:00:00). False (and nothing changes) if malformed or not a day
  /// of that year.
  static bool SetFake(const std::string& monthDay);
  /// Sets the fake local time, "YYYY-MM-DDTHH:MM:SS"; false (and nothing changes) if malformed
  /// or outside the clock's range.
  static bool SetFakeNow(const std::string& localTime);
  /// Moves a fake clock on by `seconds` (0 or more), stopping at the end of the clock's range;
  /// does nothing to the real one.
  static void AdvanceFake(double seconds);
  static void ClearFake();
  static bool IsFake();

  /// True for a well-formed "MM/dd" with a month 01-12 and a day valid in some year.
  static bool IsValidMonthDay(const std::string& monthDay);
  /// "YYYY-MM-DDTHH:MM:SS" read as a local time; nullopt if malformed or not a real date
  /// (the year may lie past the clock's range: InRange tells).
  static std::optional<LocalDateTime> ParseLocal(const std::string& text);
  /// The local date and time of `t` (zone-free while the clock is fake).
  static LocalDateTime ToLocal(WallTime t);
  /// "YYYY-MM-DDTHH:MM:SS" of `t` in local time (zone-free while the clock is fake).
  static std::string FormatLocal(WallTime t);
  /// Milliseconds since 1970-01-01 UTC, the form times are stored in.
  static int64_t ToUnixMs(WallTime t);
  /// The instant `ms`, or nullopt when it lies outside the clock's range.
  static std::optional<WallTime> FromUnixMs(int64_t ms);
  static bool InRange(int64_t ms) { return ms >= kEarliestUnixMs && ms <= kLatestUnixMs; }
  /// True when the fake clock can be set to `t`.
  static bool InRange(const LocalDateTime& t);
};

}  // namespace tov
