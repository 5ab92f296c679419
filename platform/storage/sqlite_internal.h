#pragma once
// Internal to platform/storage: the few pieces of the C interface its two files share.
#include <sqlite3.h>

#include <string>

namespace tov::sqlite_file {

/// Codes that say the file's content is not a usable database; anything else (permissions,
/// I/O, locks, memory) is a problem of the moment and the file is left alone.
bool IsDamage(int rc);
/// SQLite's message for the last failure on `db`, with the system's reason.
std::string ErrorText(sqlite3* db, int rc);
std::string ColumnText(sqlite3_stmt* stmt, int col);

}  // namespace tov::sqlite_file
