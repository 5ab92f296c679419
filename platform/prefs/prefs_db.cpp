#include "platform/prefs/prefs_db.h"

#include <limits>

#include "platform/storage/sqlite_file.h"

namespace tov::db_files {
namespace {

using sqlite_file::Query;
using sqlite_file::ValueType;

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
    // Its log is grown to full length (see SettleLog): kept, that is paid once.
    .keepsLog = true,
};

// Reads the type tag and value columns; false for a row whose value does not fit its tag
// (edited by hand, say), which then reads as absent.
bool DecodeValue(const Query& q, int typeCol, int valueCol, PrefsEntry* out) {
  std::string type = q.Text(typeCol);
  ValueType valueType = q.Type(valueCol);
  if (type == "int") {
    std::int64_t v = q.Int(valueCol);
    if (valueType != ValueType::Integer || v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
      return false;
    out->type = PrefsType::Int;
    out->intValue = static_cast<std::int32_t>(v);
    return true;
  }
  if (type == "float") {
    // SQLite stores a NaN as NULL.
    if (valueType == ValueType::Null) {
      out->floatValue = std::numeric_limits<float>::quiet_NaN();
    } else if (valueType == ValueType::Real) {
      out->floatValue = static_cast<float>(q.Real(valueCol));
    } else {
      return false;
    }
    out->type = PrefsType::Float;
    return true;
  }
  if (type == "text" && valueType == ValueType::Text) {
    out->type = PrefsType::Text;
    out->textValue = q.Text(valueCol);
    return true;
  }
  return false;
}

// One statement, so the sum is the database's own: what it adds to is what DecodeValue
// reads as an integer, else 0. SET reads the row as it was.
constexpr const char* kAddSql =
    "INSERT INTO prefs (key, type, value) VALUES (?1, 'int', max(-2147483648, min(2147483647, ?2)))"
    " ON CONFLICT (key) DO UPDATE SET type = 'int', value = max(-2147483648, min(2147483647, ?2 +"
    " CASE WHEN type = 'int' AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647"
    " THEN value ELSE 0 END))";

}  // namespace

bool PrefsDb::Check(const std::string& file, OpenFailure* failure) { return sqlite_file::Check(file, kPrefsKind, failure); }

std::unique_ptr<PrefsDb> PrefsDb::Open(const std::string& file, Access access, OpenFailure* failure) {
  bool fresh = true;
  if (access == Access::ReadOnly) {
    std::unique_ptr<sqlite_file::Database> raw = sqlite_file::OpenForReading(file, kPrefsKind, &fresh, failure);
    if (!raw) return nullptr;
    std::unique_ptr<PrefsDb> db(new PrefsDb(std::move(raw), false));
    db->empty_ = fresh;
    if (!fresh && !db->Prepare(failure)) return nullptr;
    return db;
  }
  std::unique_ptr<sqlite_file::Database> raw = sqlite_file::OpenConnection(file, kPrefsKind, failure);
  if (!raw) return nullptr;
  std::unique_ptr<PrefsDb> db(new PrefsDb(std::move(raw), true));
  if (!db->Prepare(failure)) return nullptr;
  // Whatever an earlier run left in the log goes into the main file now, so that a
  // read-only open later (which may read the main file alone) sees it.
  if (!db->db_->Checkpoint()) {
    *failure = {false, db->LastError()};
    return nullptr;
  }
  // The setters run on the frame loop: their log is grown ahead.
  db->db_->SettleLog(true);
  return db;
}

bool PrefsDb::Prepare(OpenFailure* failure) {
  return sqlite_file::PrepareAll(*db_,
                                 {{&get_, "SELECT type, value FROM prefs WHERE key = ?1"},
                                  {&put_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
                                  {&delete_, "DELETE FROM prefs WHERE key = ?1"},
                                  {&add_, kAddSql},
                                  {&deleteAll_, "DELETE FROM prefs"},
                                  {&all_, "SELECT key, type, value FROM prefs ORDER BY key"}},
                                 failure);
}

PrefsDb::~PrefsDb() = default;

bool PrefsDb::Begin(int waitMs) { return writable_ && db_->Begin(waitMs); }

// The commit syncs the log, and that makes the change durable: the log is copied into the
// main file at open, once it is long (SQLite's 1,000 pages) and when the last connection
// closes, never on a write of its own.
bool PrefsDb::Commit() { return db_->Commit(); }

void PrefsDb::Rollback() { db_->Rollback(); }

PrefsDb::Read PrefsDb::Get(std::string_view key, PrefsEntry* out) {
  if (empty_) return Read::Missing;
  Query q(*get_);
  q.Bind(1, key);
  if (!q.Next()) return q.ok() ? Read::Missing : Read::Error;
  out->key.assign(key);
  return DecodeValue(q, 0, 1, out) ? Read::Found : Read::Missing;
}

bool PrefsDb::Put(const PrefsEntry& entry) {
  Query q(*put_);
  q.Bind(1, entry.key).Bind(2, PrefsTypeName(entry.type));
  switch (entry.type) {
    case PrefsType::Int: q.Bind(3, entry.intValue); break;
    case PrefsType::Float: q.Bind(3, static_cast<double>(entry.floatValue)); break;
    case PrefsType::Text: q.Bind(3, entry.textValue); break;
  }
  return q.Run();
}

bool PrefsDb::Delete(std::string_view key) { return Query(*delete_).Bind(1, key).Run(); }

bool PrefsDb::Add(std::string_view key, std::int64_t change) { return Query(*add_).Bind(1, key).Bind(2, change).Run(); }

bool PrefsDb::DeleteAll() { return Query(*deleteAll_).Run(); }

bool PrefsDb::All(std::vector<PrefsEntry>* out) {
  out->clear();
  if (empty_) return true;
  Query q(*all_);
  while (q.Next()) {
    PrefsEntry entry;
    entry.key = q.Text(0);
    if (DecodeValue(q, 1, 2, &entry)) out->push_back(std::move(entry));
  }
  return q.ok();
}

}  // namespace tov::db_files
