/*
 * Wraps one SQLite connection so that callers bind, step and read through small objects while
 * failures gather in one place. A statement is compiled once, kept by the connection, and lent to
 * one query at a time, whose end readies it for the next. Failing steps, compiles and executed SQL
 * pass through Fail(), which stores the code and message for LastError(). Log upkeep checkpoints
 * first, then rewrites the header page, then may lengthen the log under the write lock.
 */
#include "platform/storage/sqlite_db.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

#include "platform/storage/sqlite_internal.h"

namespace tov::sqlite_file {

Statement::~Statement() { sqlite3_finalize(stmt_); }

Query::~Query() {
  sqlite3_reset(s_->stmt_);
  // Text is bound by pointer, so a binding left behind would point at memory the caller may since
  // have freed.
  sqlite3_clear_bindings(s_->stmt_);
}

Query& Query::Bind(int index, std::int64_t value) {
  sqlite3_bind_int64(s_->stmt_, index, value);
  return *this;
}

Query& Query::Bind(int index, double value) {
  sqlite3_bind_double(s_->stmt_, index, value);
  return *this;
}

Query& Query::Bind(int index, std::string_view text) {
  // A null pointer would bind SQL NULL, not an empty text.
  const char* data = text.data() ? text.data() : "";
  sqlite3_bind_text(s_->stmt_, index, data, static_cast<int>(text.size()), SQLITE_STATIC);
  return *this;
}

// A failure sticks: later calls return false without stepping. After a plain end, stop calling,
// since another step would run the statement again from its start.
bool Query::Next() {
  if (!ok_) return false;
  int rc = sqlite3_step(s_->stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) ok_ = s_->db_->Fail();
  return false;
}

bool Query::Run() {
  while (Next()) {
  }
  return ok_;
}

ValueType Query::Type(int col) const {
  switch (sqlite3_column_type(s_->stmt_, col)) {
    case SQLITE_INTEGER: return ValueType::Integer;
    case SQLITE_FLOAT: return ValueType::Real;
    case SQLITE_TEXT: return ValueType::Text;
    case SQLITE_BLOB: return ValueType::Blob;
    default: return ValueType::Null;
  }
}

std::int64_t Query::Int(int col) const { return sqlite3_column_int64(s_->stmt_, col); }

double Query::Real(int col) const { return sqlite3_column_double(s_->stmt_, col); }

std::string Query::Text(int col) const { return ColumnText(s_->stmt_, col); }

Database::~Database() {
  // Finalizes the statements while the connection is open; with any left, sqlite3_close_v2 would
  // put off the real close.
  statements_.clear();
  sqlite3_close_v2(db_);
}

Statement* Database::Prepare(const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
    Fail();
    return nullptr;
  }
  // The vector may move its elements as it grows, but each statement stays at its own heap
  // address, so pointers handed out earlier remain valid.
  statements_.push_back(std::make_unique<Statement>(*this, stmt));
  return statements_.back().get();
}

bool Database::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK || Fail(); }

bool Database::Begin(int waitMs) {
  if (waitMs != kBusyTimeoutMs) sqlite3_busy_timeout(db_, waitMs);
  bool begun = Exec("BEGIN IMMEDIATE");
  // Restored whether or not BEGIN succeeded, so a special wait applies to this one lock attempt.
  if (waitMs != kBusyTimeoutMs) sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  return begun;
}

bool Database::Commit() { return Exec("COMMIT"); }

void Database::Rollback() {
  // Goes round Exec so that a failing rollback does not replace the error that led to it. SQLite
  // ends the transaction itself after some errors, hence the check.
  if (InTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool Database::InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

std::int64_t Database::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

int Database::Changes() const { return sqlite3_changes(db_); }

bool Database::Checkpoint() {
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  return rc == SQLITE_OK || rc == SQLITE_BUSY || Fail();
}

std::int64_t Database::PragmaInt(const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  std::int64_t value = -1;
  if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
    value = sqlite3_column_int64(stmt, 0);
  sqlite3_finalize(stmt);
  return value;
}

bool Database::SettleLog(bool reserve) {
  const char* file = sqlite3_db_filename(db_, "main");
  // A database in memory has no file name, so there is no log to settle.
  if (!file || !*file) return true;
  if (!Checkpoint()) return false;
  // Setting the version it has rewrites the header page and nothing else.
  const std::int64_t version = PragmaInt("PRAGMA user_version");
  return version >= 0 && Exec(("PRAGMA user_version = " + std::to_string(version)).c_str()) &&
         (!reserve || ReserveLog());
}

bool Database::ReserveLog() {
#ifdef __EMSCRIPTEN__
  // The page copies every synced file whole into the browser's storage: its logs stay short.
  return true;
#else
  const sqlite3_int64 pageSize = PragmaInt("PRAGMA page_size"), pages = PragmaInt("PRAGMA wal_autocheckpoint");
  // The log's header, then a 24-byte header and a page a frame.
  const sqlite3_int64 wanted = 32 + pages * (24 + pageSize);
  // Without a positive automatic checkpoint interval there is no length to aim for. With 4096-byte
  // pages and 1000 frames, `wanted` is 32 + 1000 * 4120 = 4120032 bytes.
  if (pageSize <= 0 || pages <= 0) return true;
  // Under the write lock: no other connection is appending frames meanwhile.
  if (!Begin()) return false;
  sqlite3_file* log = nullptr;
  sqlite3_int64 size = 0;
  bool ok = sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log &&
            log->pMethods && log->pMethods->xFileSize(log, &size) == SQLITE_OK;
  if (ok && size < wanted) {
    static const char zeros[65536] = {};
    for (sqlite3_int64 at = size; ok && at < wanted; at += sizeof zeros) {
      // The last piece is cut to fit: from an empty log to 4120032 bytes, 62 full blocks are
      // followed by one of 56800.
      const int n = static_cast<int>(std::min<sqlite3_int64>(sizeof zeros, wanted - at));
      ok = log->pMethods->xWrite(log, zeros, n, at) == SQLITE_OK;
    }
    ok = ok && log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) == SQLITE_OK;
    // A disk without the room keeps what it had: a kept log must not hold it full.
    if (!ok) log->pMethods->xTruncate(log, size);
  }
  // The transaction served just as a lock. The zeros went straight to the log file, so rolling
  // back does not remove them.
  Rollback();
  return ok;
#endif
}

bool Database::LastWasDamage() const { return IsDamage(lastCode_); }

bool Database::Fail() {
  // Read before any other call on this connection, which could overwrite the code. The extended
  // code is kept; IsDamage looks at its low byte, so 779 counts as 11, SQLITE_CORRUPT.
  lastCode_ = sqlite3_extended_errcode(db_);
  lastError_ = ErrorText(db_, lastCode_);
  return false;
}

}  // namespace tov::sqlite_file
