#pragma once
// Internal to platform/prefs: the SQLite connection behind PrefsStore, with its prepared
// statements. Knows nothing of fallbacks or logging; every failure comes back as a message.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/prefs_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tov::prefs_detail {

/// Why a database could not be opened. `damaged` means its content is not ours or not
/// readable (so it may be set aside); otherwise the file could not be used at all.
struct OpenFailure {
  bool damaged = false;
  std::string reason;
};

class PrefsDb {
 public:
  /// Opens the database at `file` (an existing or empty file) or an in-memory one for
  /// ":memory:", checks or creates the schema, and turns on WAL and full sync.
  static std::unique_ptr<PrefsDb> Open(const std::string& file, OpenFailure* failure);
  ~PrefsDb();
  PrefsDb(const PrefsDb&) = delete;
  PrefsDb& operator=(const PrefsDb&) = delete;

  enum class Read { Found, Missing, Error };
  Read Get(std::string_view key, PrefsEntry* out);
  bool Put(const PrefsEntry& entry);
  bool Delete(std::string_view key);
  bool DeleteAll();
  bool All(std::vector<PrefsEntry>* out);

  /// SQLite's message for the last failure.
  const std::string& LastError() const { return lastError_; }

 private:
  explicit PrefsDb(sqlite3* db) : db_(db) {}
  bool Prepare(OpenFailure* failure);
  bool Fail();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* all_ = nullptr;
  std::string lastError_;
};

}  // namespace tov::prefs_detail
