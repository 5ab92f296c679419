#pragma once
// Internal to the engine's stores (the preferences, the reminder schedule): a SQLite
// database file of ours, with the durability every store promises. Its header carries our
// id and schema version, so a database of another program (or of another store) is never
// taken for an empty one of ours; a writable connection runs in WAL mode with full sync, so
// each write is on disk before the call returns. The file itself (owner-only, set aside
// when damaged) is handled by platform/prefs/prefs_files.h.
//
//   sqlite_file::Kind kind{.applicationId = 0x546f7652, .schemaVersion = 1,
//                          .createSql = "CREATE TABLE ...", .what = "reminder schedule"};
//   sqlite3* db = sqlite_file::OpenConnection(path, kind, &failure);
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tov::sqlite_file {

/// What marks a database as one of ours.
struct Kind {
  int applicationId = 0;
  int schemaVersion = 1;
  /// Creates the tables of a fresh file (run inside the transaction that stamps it).
  std::string createSql;
  /// "preferences database": named in the reason a foreign file is refused.
  const char* what = "database";
};

/// Why a database could not be opened. `damaged` means its content is not ours or not
/// readable (so it may be set aside); otherwise the file could not be used at all.
struct OpenFailure {
  bool damaged = false;
  std::string reason;
};

/// A second copy of the game may hold the write lock for a moment; wait that long at most,
/// since the caller is the frame loop.
inline constexpr int kBusyTimeoutMs = 200;

/// Codes that say the file's content is not a usable database; anything else (permissions,
/// I/O, locks, memory) is a problem of the moment and the file is left alone.
bool IsDamage(int rc);
/// SQLite's message for the last failure on `db`, with the system's reason (a full disk and
/// a read-only mount are both "disk I/O error" otherwise).
std::string ErrorText(sqlite3* db, int rc);

/// Checks that the open database is of `kind` and readable; `fresh` for one with nothing in it.
bool Classify(sqlite3* db, const Kind& kind, bool* fresh, OpenFailure* failure);
/// Opens `name` with `flags` and classifies it; null with `failure` set.
sqlite3* OpenAndClassify(const std::string& name, int flags, const Kind& kind, bool* fresh, OpenFailure* failure);

/// Opens `file` (an existing or empty file, or ":memory:") for writing: classified first
/// through a read-only connection (a writer closing a WAL database would checkpoint it and
/// delete its -wal), refused when SQLite could only read it, stamped and given its tables
/// when fresh, in WAL mode with full sync. Null with `failure` set; the caller closes it.
sqlite3* OpenConnection(const std::string& file, const Kind& kind, OpenFailure* failure);

/// Opens a database file through `open` (which builds the caller's connection and reports
/// how it failed), once the file exists owner-only. A damaged file is set aside once and a
/// fresh one opened; the log says "<tag>: database damaged, set aside as <aside> (<reason>)".
/// False with `why` when the file cannot be used at all.
using Opener = std::function<bool(const std::string& file, OpenFailure* failure)>;
bool OpenSettingAside(const std::filesystem::path& path, std::string_view tag, const Opener& open, std::string* why);

// --- small helpers over the C interface ---

/// Runs a statement that yields one value (a count or a pragma); false with `rc` on error.
bool QueryOne(sqlite3* db, const char* sql, sqlite3_int64* number, std::string* text, int* rc);
/// Binds text without copying; the text must outlive the statement's step.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text);
std::string ColumnText(sqlite3_stmt* stmt, int col);

/// Resets a cached statement when a call is done with it, so no read stays open.
struct ResetOnExit {
  sqlite3_stmt* stmt;
  ~ResetOnExit() { sqlite3_reset(stmt); }
};

/// Prepares each statement once for the life of the connection; false with `failure` (a
/// damaged layout: our id and version with other tables) when one does not compile.
struct Statement {
  sqlite3_stmt** stmt;
  const char* sql;
};
bool PrepareAll(sqlite3* db, std::initializer_list<Statement> statements, OpenFailure* failure);

}  // namespace tov::sqlite_file
