#pragma once
// The debug log: diagnostic lines, never shown to the player. Lines are kept so that
// tests and the scenario runner can read them back.
#include <string>
#include <string_view>
#include <vector>

namespace tov {

class Log {
 public:
  /// Appends one line, its control characters escaped ("\x0a", "\x1b"), so text from
  /// outside cannot forge a line. Safe from any thread.
  static void Write(std::string_view line);
  /// Returns the lines written since the last Drain and forgets them.
  static std::vector<std::string> Drain();
  /// The lines kept since start or the last Clear (the newest 10000 to 20000 of them).
  static std::vector<std::string> Lines();
  static void Clear();
  /// Also print each line to stderr (the game executables turn this on).
  static void SetEcho(bool echo);
};

}  // namespace tov
