#pragma once
// Internal to the engine's stores (the preferences, the reminder schedule): a SQLite
// database file of ours, with the durability every store promises. Its header carries our
// id and schema version, so a database of another program (or of another store) is never
// taken for an empty one of ours; a writable connection runs in WAL mode with full sync, so
// each write is on disk before the call returns. The file itself (owner-only, set aside
// when damaged) is handled by platform/storage/database_files.h.
//
//   sqlite_file::Kind kind{.applicationId = 0x546f7652, .schemaVersion = 1,
//                          .createSql = "CREATE TABLE ...", .what = "reminder schedule"};
//   std::unique_ptr<sqlite_file::Database> db = sqlite_file::OpenConnection(path, kind, &failure);
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/storage/sqlite_db.h"

namespace tov::sqlite_file {

/// What marks a database as one of ours.
struct Kind {
  int applicationId = 0;
  int schemaVersion = 1;
  /// Creates the tables of a fresh file (run inside the transaction that stamps it).
  std::string createSql;
  /// "preferences database": named in the reason a foreign file is refused.
  const char* what = "database";
  /// Natively, the write-ahead log and its index stay beside the file when the last
  /// connection closes, so the log's length is grown once rather than by every run.
  bool keepsLog = false;
};

/// Why a database could not be opened. `damaged` means its content is not ours or not
/// readable (so it may be set aside); otherwise the file could not be used at all.
struct OpenFailure {
  bool damaged = false;
  std::string reason;
};

/// Checks through a read-only connection that `file` is empty or a database of `kind`,
/// without changing it (a writer would checkpoint its -wal on closing, and may delete it).
bool Check(const std::string& file, const Kind& kind, OpenFailure* failure);

/// A read-only connection: a plain one first, which still sees what a -wal file holds; then,
/// where even that needs to write (no -shm in a read-only folder, no room on the disk for
/// one), one that reads the main file alone. `fresh` for a file with nothing in it.
std::unique_ptr<Database> OpenForReading(const std::string& file, const Kind& kind, bool* fresh, OpenFailure* failure);

/// Opens `file` (an existing or empty file, or ":memory:") for writing: classified first
/// through a read-only connection (a writer closing a WAL database would checkpoint it and
/// delete its -wal), refused when SQLite could only read it, stamped and given its tables
/// when fresh, in WAL mode with full sync. Null with `failure` set. A kind that keeps its
/// log is also refused where SQLite could not have made the log anew (a read-only folder or
/// mount, a full disk), so a log kept from an earlier run never changes that verdict.
std::unique_ptr<Database> OpenConnection(const std::string& file, const Kind& kind, OpenFailure* failure);

/// Opens a database file through `open` (which builds the caller's connection and reports
/// how it failed), once the file exists owner-only. A damaged file is set aside once and a
/// fresh one opened; the log says "<tag>: database damaged, set aside as <aside> (<reason>)".
/// False with `why` when the file cannot be used at all.
using Opener = std::function<bool(const std::string& file, OpenFailure* failure)>;
bool OpenSettingAside(const std::filesystem::path& path, std::string_view tag, const Opener& open, std::string* why);

/// Where a store keeps one of its statements, and the statement's text.
struct StatementSlot {
  Statement** stmt;
  const char* sql;
};
/// Prepares each statement once for the life of the connection; false with `failure` (a
/// damaged layout: our id and version with other tables) when one does not compile.
bool PrepareAll(Database& db, std::initializer_list<StatementSlot> statements, OpenFailure* failure);

}  // namespace tov::sqlite_file
