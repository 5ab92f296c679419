#include "platform/prefs/prefs_db.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace tov::prefs_detail {
namespace {

// Marks the file as ours ("TovP"), so a database of some other program is never taken for
// a preferences database that happens to be empty.
constexpr int kApplicationId = 0x546f7650;
constexpr int kSchemaVersion = 1;
// A second copy of the game may hold the write lock for a moment; wait that long at most,
// since the caller is the frame loop.
constexpr int kBusyTimeoutMs = 200;

std::string CreateSchemaSql() {
  return "BEGIN;"
         "CREATE TABLE prefs ("
         " key TEXT PRIMARY KEY NOT NULL,"
         " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'text')),"
         " value"
         ") WITHOUT ROWID;"
         "PRAGMA application_id = " + std::to_string(kApplicationId) + ";"
         "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";"
         "COMMIT;";
}

// Codes that say the file's content is not a usable database; anything else (permissions,
// I/O, locks, memory) is a problem of the moment and the file is left alone.
bool IsDamage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_FORMAT;
}

// Resets a cached statement when a call is done with it, so no read stays open.
struct ResetOnExit {
  sqlite3_stmt* stmt;
  ~ResetOnExit() { sqlite3_reset(stmt); }
};

void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  // A null pointer would bind SQL NULL, not an empty text.
  const char* data = text.data() ? text.data() : "";
  sqlite3_bind_text(stmt, index, data, static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string ColumnText(sqlite3_stmt* stmt, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, col))) : std::string();
}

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

// Runs a statement that yields one value (a count or a pragma); false with `rc` on error.
bool QueryOne(sqlite3* db, const char* sql, sqlite3_int64* number, std::string* text, int* rc) {
  sqlite3_stmt* stmt = nullptr;
  *rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (*rc == SQLITE_OK) {
    *rc = sqlite3_step(stmt);
    if (*rc == SQLITE_ROW) {
      if (number) *number = sqlite3_column_int64(stmt, 0);
      if (text) *text = ColumnText(stmt, 0);
      *rc = SQLITE_OK;
    } else if (*rc == SQLITE_DONE) {
      *rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return *rc == SQLITE_OK;
}

// SQLite's message for the last failure on `db`, with the system's reason (a full disk and
// a read-only mount are both "disk I/O error" otherwise).
std::string ErrorText(sqlite3* db, int rc) {
  if (!db) return sqlite3_errstr(rc);
  std::string text = sqlite3_errmsg(db);
  if (int err = sqlite3_system_errno(db); err != 0) text += std::string(" (") + std::strerror(err) + ")";
  return text;
}

// Checks that the open database is ours and readable; `fresh` for a file with nothing in it.
bool Classify(sqlite3* db, bool* fresh, OpenFailure* failure) {
  int rc = SQLITE_OK;
  auto fail = [&](bool damaged, const std::string& reason) {
    *failure = {damaged, reason};
    return false;
  };
  sqlite3_int64 objects = 0, appId = 0, version = 0;
  if (!QueryOne(db, "SELECT count(*) FROM sqlite_schema", &objects, nullptr, &rc) ||
      !QueryOne(db, "PRAGMA application_id", &appId, nullptr, &rc) ||
      !QueryOne(db, "PRAGMA user_version", &version, nullptr, &rc))
    return fail(IsDamage(rc), ErrorText(db, rc));
  *fresh = objects == 0 && appId == 0 && version == 0;
  if (*fresh) return true;
  if (appId != kApplicationId) return fail(true, "not a preferences database");
  if (version != kSchemaVersion) return fail(true, "unknown schema version " + std::to_string(version));
  std::string check;
  if (!QueryOne(db, "PRAGMA quick_check", nullptr, &check, &rc)) return fail(IsDamage(rc), ErrorText(db, rc));
  if (check != "ok") return fail(true, "integrity check failed: " + check);
  return true;
}

// Opens `name` with `flags` and classifies it; null with `failure` set.
sqlite3* OpenAndClassify(const std::string& name, int flags, bool* fresh, OpenFailure* failure) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    *failure = {IsDamage(rc), ErrorText(db, rc)};
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  if (!Classify(db, fresh, failure)) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  return db;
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
  if (file != ":memory:") {
    sqlite3* probe = OpenAndClassify(file, SQLITE_OPEN_READONLY, &fresh, failure);
    if (!probe) return nullptr;
    sqlite3_close_v2(probe);
  }

  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::unique_ptr<PrefsDb> db(new PrefsDb(raw, true));  // closes `raw` on every early return
  auto fail = [&](int code) {
    *failure = {IsDamage(code), ErrorText(raw, code)};
    return nullptr;
  };
  if (rc != SQLITE_OK) return fail(rc);
  // SQLite quietly opens a file it may not write read-only.
  if (sqlite3_db_readonly(raw, "main") == 1) {
    *failure = {false, "the file is read-only"};
    return nullptr;
  }
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  // Full sync makes each write reach the disk before its setter returns.
  std::string mode;
  if (!QueryOne(raw, "PRAGMA journal_mode = WAL", nullptr, &mode, &rc) ||
      !QueryOne(raw, "PRAGMA synchronous = FULL", nullptr, nullptr, &rc))
    return fail(rc);
  if (fresh) {
    rc = sqlite3_exec(raw, CreateSchemaSql().c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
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
  struct Entry {
    sqlite3_stmt** stmt;
    const char* sql;
  };
  const Entry statements[] = {
      {&get_, "SELECT type, value FROM prefs WHERE key = ?1"},
      {&put_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM prefs"},
      {&all_, "SELECT key, type, value FROM prefs ORDER BY key"},
  };
  for (const Entry& e : statements) {
    int rc = sqlite3_prepare_v3(db_, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.stmt, nullptr);
    if (rc != SQLITE_OK) {
      // Our id and version with another layout: not something we can read.
      *failure = {true, std::string("unexpected table layout: ") + sqlite3_errmsg(db_)};
      return false;
    }
  }
  return true;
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
