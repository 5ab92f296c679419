#include "platform/prefs/prefs_db.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/storage/sqlite_file.h"

namespace tov::prefs_detail {
namespace {

using sqlite_file::BindText;
using sqlite_file::ColumnText;
using sqlite_file::ErrorText;
using sqlite_file::ResetOnExit;

// Marks the file as ours ("TovP").
const sqlite_file::Kind kPrefsKind{
    .applicationId = 0x546f7650,
    .schemaVersion = 1,
    .createSql = "CREATE TABLE prefs ("
                 " key TEXT PRIMARY KEY NOT NULL,"
                 " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'text')),"
                 " value"
                 ") WITHOUT ROWID",
    .what = "preferences database",
};

// Reads the type tag and value columns; false for a row whose value does not fit its tag
// (edited by hand, say), which then reads as absent.
bool DecodeValue(sqlite3_stmt* stmt, int typeCol, int valueCol, PrefsEntry* out) {
  std::string type = ColumnText(stmt, typeCol);
  int valueType = sqlite3_column_type(stmt, valueCol);
  if (type == "int") {
    sqlite3_int64 v = sqlite3_column_int64(stmt, valueCol);
    if (valueType != SQLITE_INTEGER || v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
      return false;
    out->type = PrefsType::Int;
    out->intValue = static_cast<std::int32_t>(v);
    return true;
  }
  if (type == "float") {
    // SQLite stores a NaN as NULL.
    if (valueType == SQLITE_NULL) {
      out->floatValue = std::numeric_limits<float>::quiet_NaN();
    } else if (valueType == SQLITE_FLOAT) {
      out->floatValue = static_cast<float>(sqlite3_column_double(stmt, valueCol));
    } else {
      return false;
    }
    out->type = PrefsType::Float;
    return true;
  }
  if (type == "text" && valueType == SQLITE_TEXT) {
    out->type = PrefsType::Text;
    out->textValue = ColumnText(stmt, valueCol);
    return true;
  }
  return false;
}

sqlite3* OpenAndClassify(const std::string& name, int flags, bool* fresh, OpenFailure* failure) {
  return sqlite_file::OpenAndClassify(name, flags, kPrefsKind, fresh, failure);
}

// A URI naming `file`, for the query parameters that only URIs can carry.
std::string FileUri(const std::string& file, const char* query) {
  std::string uri = file.starts_with('/') ? "file://" : "file:";
  for (char c : file) {
    if (c == '%' || c == '?' || c == '#') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      uri += hex;
    } else {
      uri += c;
    }
  }
  return uri + "?" + query;
}

// A read-only connection: a plain one first, which still sees what a -wal file holds; then,
// where even that needs to write (no -shm in a read-only folder, no room on the disk for
// one), one that reads the main file alone, which holds every acknowledged value.
sqlite3* OpenReadOnly(const std::string& file, bool* fresh, OpenFailure* failure) {
  if (sqlite3* db = OpenAndClassify(file, SQLITE_OPEN_READONLY, fresh, failure)) return db;
  if (failure->damaged) return nullptr;
  return OpenAndClassify(FileUri(file, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, fresh, failure);
}

}  // namespace

bool PrefsDb::Check(const std::string& file, OpenFailure* failure) {
  bool fresh = true;
  sqlite3* probe = OpenAndClassify(file, SQLITE_OPEN_READONLY, &fresh, failure);
  sqlite3_close_v2(probe);
  return probe != nullptr;
}

std::unique_ptr<PrefsDb> PrefsDb::Open(const std::string& file, Access access, OpenFailure* failure) {
  bool fresh = true;
  if (access == Access::ReadOnly) {
    sqlite3* raw = OpenReadOnly(file, &fresh, failure);
    if (!raw) return nullptr;
    std::unique_ptr<PrefsDb> db(new PrefsDb(raw, false));
    db->empty_ = fresh;
    if (!fresh && !db->Prepare(failure)) return nullptr;
    return db;
  }
  sqlite3* raw = sqlite_file::OpenConnection(file, kPrefsKind, failure);
  if (!raw) return nullptr;
  std::unique_ptr<PrefsDb> db(new PrefsDb(raw, true));
  if (!db->Prepare(failure)) return nullptr;
  // Whatever an earlier run left in the log goes into the main file now, so that a
  // read-only open later (which may read the main file alone) sees it.
  if (!db->Checkpoint()) {
    *failure = {false, db->LastError()};
    return nullptr;
  }
  return db;
}

bool PrefsDb::Prepare(OpenFailure* failure) {
  return sqlite_file::PrepareAll(db_,
                                 {{&get_, "SELECT type, value FROM prefs WHERE key = ?1"},
                                  {&put_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
                                  {&delete_, "DELETE FROM prefs WHERE key = ?1"},
                                  {&deleteAll_, "DELETE FROM prefs"},
                                  {&all_, "SELECT key, type, value FROM prefs ORDER BY key"}},
                                 failure);
}

PrefsDb::~PrefsDb() {
  for (sqlite3_stmt* stmt : {get_, put_, delete_, deleteAll_, all_}) sqlite3_finalize(stmt);
  sqlite3_close_v2(db_);
}

bool PrefsDb::Fail() {
  lastError_ = ErrorText(db_, sqlite3_errcode(db_));
  return false;
}

bool PrefsDb::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK || Fail(); }

// Takes the write lock at once, so a transaction never fails half-way for a lock.
bool PrefsDb::Begin() {
  if (writable_) return Exec("BEGIN IMMEDIATE");
  lastError_ = "the database is open read-only";
  return false;
}

bool PrefsDb::Commit() { return Exec("COMMIT") && Checkpoint(); }

void PrefsDb::Rollback() {
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool PrefsDb::Checkpoint() {
  // Passive: never waits. Another copy of the game reading an older snapshot may leave some
  // frames for later; they are on disk in the log, and the next commit copies them.
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  return rc == SQLITE_OK || rc == SQLITE_BUSY || Fail();
}

PrefsDb::Read PrefsDb::Get(std::string_view key, PrefsEntry* out) {
  if (empty_) return Read::Missing;
  ResetOnExit reset{get_};
  BindText(get_, 1, key);
  int rc = sqlite3_step(get_);
  if (rc == SQLITE_DONE) return Read::Missing;
  if (rc != SQLITE_ROW) {
    Fail();
    return Read::Error;
  }
  out->key.assign(key);
  return DecodeValue(get_, 0, 1, out) ? Read::Found : Read::Missing;
}

bool PrefsDb::Put(const PrefsEntry& entry) {
  ResetOnExit reset{put_};
  BindText(put_, 1, entry.key);
  BindText(put_, 2, PrefsTypeName(entry.type));
  switch (entry.type) {
    case PrefsType::Int: sqlite3_bind_int(put_, 3, entry.intValue); break;
    case PrefsType::Float: sqlite3_bind_double(put_, 3, entry.floatValue); break;
    case PrefsType::Text: BindText(put_, 3, entry.textValue); break;
  }
  return sqlite3_step(put_) == SQLITE_DONE || Fail();
}

bool PrefsDb::Delete(std::string_view key) {
  ResetOnExit reset{delete_};
  BindText(delete_, 1, key);
  return sqlite3_step(delete_) == SQLITE_DONE || Fail();
}

bool PrefsDb::DeleteAll() {
  ResetOnExit reset{deleteAll_};
  return sqlite3_step(deleteAll_) == SQLITE_DONE || Fail();
}

bool PrefsDb::All(std::vector<PrefsEntry>* out) {
  out->clear();
  if (empty_) return true;
  ResetOnExit reset{all_};
  int rc;
  while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
    PrefsEntry entry;
    entry.key = ColumnText(all_, 0);
    if (DecodeValue(all_, 1, 2, &entry)) out->push_back(std::move(entry));
  }
  return rc == SQLITE_DONE || Fail();
}

}  // namespace tov::prefs_detail
