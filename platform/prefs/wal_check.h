#pragma once
// Internal to platform/prefs: reads a SQLite write-ahead log (the documented WAL file
// format) to tell whether it holds frames SQLite would drop when it next opens the
// database. SQLite stops at the first frame that fails its checksum and forgets everything
// after it without a word; such a log is evidence of lost writes and is kept.
#include <filesystem>
#include <optional>
#include <string>

namespace tov::db_files {

/// Why the log at `wal` holds frames that cannot be applied ("frame 3 of 5 fails its
/// checksum"), or nullopt when it is absent, empty, or sound. Neither leftovers of an older
/// generation (other salts) nor a frame cut short by a kill count as damage.
std::optional<std::string> FindWalDamage(const std::filesystem::path& wal);

}  // namespace tov::db_files
