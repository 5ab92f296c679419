#pragma once
// The device's local date. Tests and the scenario runner install a fake day.
#include <optional>
#include <string>

namespace tov {

class Clock {
 public:
  /// Today's local date formatted "MM/dd" (the fake one while set).
  static std::string Today();
  /// Uses a fixed "MM/dd" until ClearFake; returns false (and changes nothing) if malformed.
  static bool SetFake(const std::string& monthDay);
  static void ClearFake();
  /// True for a well-formed "MM/dd" with a month 01-12 and a day valid in some year.
  static bool IsValidMonthDay(const std::string& monthDay);
};

}  // namespace tov
