#pragma once
// Where the game keeps its files: the preferences database, the analytics event file and the
// reminder schedule.
#include <filesystem>
#include <optional>
#include <string>

namespace tov {

struct DataFolder {
  /// `overrideDir` if given (from --data-dir), else $XDG_DATA_HOME/tovarin when that is an
  /// absolute path, else ~/.local/share/tovarin. Missing folders are created with mode 0700,
  /// and the data folder itself is made 0700 when it was open to others (one log line).
  /// On failure (including a folder whose preferences file SQLite could not open for the
  /// length of its path) returns an empty path and sets `error` to one line naming the folder.
  static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& overrideDir = std::nullopt,
                                       std::string* error = nullptr);
};

}  // namespace tov
