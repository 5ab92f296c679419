#pragma once
// Internal to platform/prefs: the SQLite connection behind PrefsStore, with its prepared
// statements. Knows nothing of fallbacks or logging; every failure comes back as a message.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/prefs_store.h"
#include "platform/storage/sqlite_file.h"

namespace tov::db_files {

using OpenFailure = sqlite_file::OpenFailure;

class PrefsDb {
 public:
  enum class Access { ReadWrite, ReadOnly };

  /// Checks through a read-only connection that `file` is empty or one of our databases,
  /// without changing it (a writer would checkpoint its -wal on closing, and may delete it).
  static bool Check(const std::string& file, OpenFailure* failure);
  /// Opens the database at `file` (an existing or empty file, Check it first) or an
  /// in-memory one for ":memory:". Read-write creates the schema if needed, turns on WAL and
  /// full sync and copies what the log holds into the main file; read-only only reads, and
  /// an empty file then reads as a store with no keys.
  static std::unique_ptr<PrefsDb> Open(const std::string& file, Access access, OpenFailure* failure);
  ~PrefsDb();
  PrefsDb(const PrefsDb&) = delete;
  PrefsDb& operator=(const PrefsDb&) = delete;

  bool writable() const { return writable_; }

  enum class Read { Found, Missing, Error };
  Read Get(std::string_view key, PrefsEntry* out);
  bool All(std::vector<PrefsEntry>* out);

  /// Writes go between Begin and Commit; a failed Commit (or any failed write) is undone
  /// with Rollback, so either every change of a transaction is stored or none is.
  bool Begin(int waitMs = sqlite_file::kBusyTimeoutMs);
  bool Put(const PrefsEntry& entry);
  bool Delete(std::string_view key);
  /// Adds `change` to the stored integer in one statement, held to the 32-bit range; a key
  /// absent or of another type counts as 0 and becomes an integer.
  bool Add(std::string_view key, std::int64_t change);
  bool InTransaction() const { return db_->InTransaction(); }
  bool DeleteAll();
  /// Commits: one sync of the log, after which the change survives a kill and a power loss.
  bool Commit();
  void Rollback();

  /// SQLite's message for the last failure, with the system's reason when there is one.
  const std::string& LastError() const { return db_->LastError(); }

 private:
  PrefsDb(std::unique_ptr<sqlite_file::Database> db, bool writable) : db_(std::move(db)), writable_(writable) {}
  bool Prepare(OpenFailure* failure);

  std::unique_ptr<sqlite_file::Database> db_;
  bool writable_ = false;
  // A read-only file without our table: it has no keys.
  bool empty_ = false;
  sqlite_file::Statement* get_ = nullptr;
  sqlite_file::Statement* put_ = nullptr;
  sqlite_file::Statement* delete_ = nullptr;
  sqlite_file::Statement* add_ = nullptr;
  sqlite_file::Statement* deleteAll_ = nullptr;
  sqlite_file::Statement* all_ = nullptr;
};

}  // namespace tov::db_files
