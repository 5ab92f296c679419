#pragma once
// A SQLite connection of ours with its cached statements and write transactions, so the
// stores never meet the C interface. Not thread-safe: the owner serialises the calls.
//
//   Statement* get = db.Prepare("SELECT value FROM prefs WHERE key = ?1");
//   Query q(*get);
//   q.Bind(1, key);
//   if (q.Next()) value = q.Int(0);
//   else if (!q.ok()) report(db.LastError());
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tov::sqlite_file {

enum class ValueType { Integer, Real, Text, Blob, Null };

/// A second copy of the game may hold the write lock for a moment; wait that long at most,
/// since the caller is the frame loop.
inline constexpr int kBusyTimeoutMs = 200;

class Database;

/// A statement compiled once for the connection's life; used through a Query.
class Statement {
 public:
  Statement(Database& db, sqlite3_stmt* stmt) : db_(&db), stmt_(stmt) {}
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

 private:
  friend class Query;
  Database* db_;
  sqlite3_stmt* stmt_;
};

/// One use of a statement: binds, steps, reads columns, and resets the statement when it
/// ends, so no read stays open. A failure is kept as the connection's LastError().
class Query {
 public:
  explicit Query(Statement& statement) : s_(&statement) {}
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  Query& Bind(int index, std::int64_t value);
  Query& Bind(int index, int value) { return Bind(index, std::int64_t{value}); }
  Query& Bind(int index, double value);
  /// Binds without copying: the text must outlive the query.
  Query& Bind(int index, std::string_view text);
  Query& Bind(int index, const char* text) { return Bind(index, std::string_view(text)); }

  /// True with a row to read; false once done or on a failure (then ok() is false).
  bool Next();
  /// Steps to the end; true when every step succeeded.
  bool Run();
  bool ok() const { return ok_; }

  ValueType Type(int col) const;
  std::int64_t Int(int col) const;
  double Real(int col) const;
  std::string Text(int col) const;

 private:
  Statement* s_;
  bool ok_ = true;
};

/// The connection, closed (statements first) when it goes.
class Database {
 public:
  /// Takes over an open connection.
  explicit Database(sqlite3* db) : db_(db) {}
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  /// Compiles `sql` for the life of the connection; null (LastError() says why) when it
  /// does not compile.
  Statement* Prepare(const char* sql);
  /// Runs statements that yield nothing, such as "DELETE FROM t; DELETE FROM u".
  bool Exec(const char* sql);

  /// Opens a write transaction holding the write lock at once (waiting `waitMs` at most):
  /// it never fails half-way for a lock, and what it reads stays current until it ends.
  bool Begin(int waitMs = kBusyTimeoutMs);
  bool Commit();
  /// Undoes the open transaction, if any.
  void Rollback();
  bool InTransaction() const;

  std::int64_t LastInsertId() const;
  /// Rows the last statement changed.
  int Changes() const;
  /// Copies what the log holds into the main file without waiting for anyone; frames a
  /// reader of another process still needs stay for a later pass. True also when busy.
  bool Checkpoint();
  /// Checkpoints, then writes one unchanged page so the log starts its next round now: the
  /// first write of a round also syncs the log's new header, and that sync is paid here,
  /// off the write path, instead of by the next acknowledged write. With `reserve` (and
  /// natively) it also grows the log to the length it reaches before SQLite checkpoints it
  /// (4 MB of zeros, which SQLite never takes for frames): a commit that lengthens a file
  /// makes its sync write the file system's records too, and then costs twice a sync in
  /// place. A log kept from an earlier run (Kind::keepsLog) has that length already; a disk
  /// without the room gets back what the growing took. Best effort; nothing for a database
  /// in memory.
  bool SettleLog(bool reserve);

  /// SQLite's message for the last failure, with the system's reason when there is one (a
  /// full disk and a read-only mount are both "disk I/O error" otherwise).
  const std::string& LastError() const { return lastError_; }
  /// The last failure says the content is not a usable database.
  bool LastWasDamage() const;
  /// Records the connection's last failure; returns false.
  bool Fail();

 private:
  bool ReserveLog();
  /// The one integer a pragma answers, or -1.
  std::int64_t PragmaInt(const char* sql);

  sqlite3* db_;
  std::vector<std::unique_ptr<Statement>> statements_;
  int lastCode_ = 0;
  std::string lastError_;
};

/// A write transaction for a scope: rolled back unless committed.
class WriteTransaction {
 public:
  explicit WriteTransaction(Database& db) : db_(&db), open_(db.Begin()) {}
  ~WriteTransaction() {
    if (open_) db_->Rollback();
  }
  WriteTransaction(const WriteTransaction&) = delete;
  WriteTransaction& operator=(const WriteTransaction&) = delete;
  /// False when the lock could not be taken.
  bool ok() const { return open_; }
  bool Commit() {
    if (!open_) return false;
    open_ = false;
    if (db_->Commit()) return true;
    db_->Rollback();
    return false;
  }

 private:
  Database* db_;
  bool open_;
};

}  // namespace tov::sqlite_file
