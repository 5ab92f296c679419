#include "platform/storage/sqlite_file.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/core/log.h"
#include "platform/storage/database_files.h"
#include "platform/storage/folder.h"
#include "platform/storage/sqlite_internal.h"

namespace tov::sqlite_file {
namespace fs = std::filesystem;
using db_files::PrepareFile;
using db_files::SetAside;

namespace {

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

std::string StampSql(const Kind& kind) {
  return "BEGIN;" + kind.createSql + ";PRAGMA application_id = " + std::to_string(kind.applicationId) +
         ";PRAGMA user_version = " + std::to_string(kind.schemaVersion) + ";COMMIT;";
}

// The file format's write version (byte 18 of the header: 1 rollback journal, 2 WAL); SQLite
// reads a file with a higher one and refuses every write to it. 0 when it cannot be read.
int WriteVersion(sqlite3* db) {
  sqlite3_file* file = nullptr;
  unsigned char header[20] = {};
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods ||
      file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK)
    return 0;
  return header[18];
}

// Every schema entry (tables, indexes) as "type name sql" lines, by name.
bool SchemaText(sqlite3* db, std::string* out, int* rc) {
  sqlite3_stmt* stmt = nullptr;
  *rc = sqlite3_prepare_v2(db, "SELECT type, name, coalesce(sql, '') FROM sqlite_schema ORDER BY name", -1, &stmt, nullptr);
  out->clear();
  while (*rc == SQLITE_OK && (*rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    for (int col = 0; col < 3; ++col) *out += ColumnText(stmt, col) + (col < 2 ? " " : "\n");
    *rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  if (*rc == SQLITE_DONE) *rc = SQLITE_OK;
  return *rc == SQLITE_OK;
}

// The schema a fresh file of `kind` gets, made once in memory.
std::string ExpectedSchema(const Kind& kind) {
  sqlite3* db = nullptr;
  std::string text;
  int rc = SQLITE_OK;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
      sqlite3_exec(db, kind.createSql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
    SchemaText(db, &text, &rc);
  sqlite3_close_v2(db);
  return text;
}

}  // namespace

bool IsDamage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || rc == SQLITE_FORMAT;
}

std::string ErrorText(sqlite3* db, int rc) {
  if (!db) return sqlite3_errstr(rc);
  std::string text = sqlite3_errmsg(db);
  if (int err = sqlite3_system_errno(db); err != 0) text += std::string(" (") + std::strerror(err) + ")";
  return text;
}

namespace {

bool Classify(sqlite3* db, const Kind& kind, bool* fresh, OpenFailure* failure) {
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
  if (appId != kind.applicationId) return fail(true, std::string("not a ") + kind.what);
  if (version != kind.schemaVersion) return fail(true, "unknown schema version " + std::to_string(version));
  if (WriteVersion(db) > 2) return fail(true, "its header asks for a newer SQLite to write it");
  std::string check;
  if (!QueryOne(db, "PRAGMA quick_check", nullptr, &check, &rc)) return fail(IsDamage(rc), ErrorText(db, rc));
  if (check != "ok") return fail(true, "integrity check failed: " + check);
  // Our id and version over other tables (edited by hand, or bits gone bad in the schema
  // text that the integrity check does not read): no write of ours would ever fit them.
  std::string schema;
  if (!SchemaText(db, &schema, &rc)) return fail(IsDamage(rc), ErrorText(db, rc));
  if (schema != ExpectedSchema(kind)) return fail(true, std::string("its tables are not those of a ") + kind.what);
  return true;
}

sqlite3* OpenAndClassify(const std::string& name, int flags, const Kind& kind, bool* fresh, OpenFailure* failure) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    *failure = {IsDamage(rc), ErrorText(db, rc)};
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  if (!Classify(db, kind, fresh, failure)) {
    sqlite3_close_v2(db);
    return nullptr;
  }
  return db;
}

#ifdef __EMSCRIPTEN__
// The page copies every synced file whole into the browser's storage: its logs go.
constexpr bool kLogsMayStay = false;
#else
constexpr bool kLogsMayStay = true;
#endif

bool KeepsLog(const std::string& file, const Kind& kind) { return kLogsMayStay && kind.keepsLog && file != ":memory:"; }

// Whether SQLite could make a log beside `file` now.
bool FolderTakesFiles(const std::string& file, std::string* why) {
  const fs::path path(file);
  std::optional<Folder> folder = Folder::Open(path.has_parent_path() ? path.parent_path() : fs::path("."), why);
  return folder && folder->TakesNewFiles(why);
}

sqlite3* OpenWriter(const std::string& file, const Kind& kind, OpenFailure* failure) {
  bool fresh = true;
  // A log kept from an earlier run must not make a folder writable that is not.
  const bool keepLog = KeepsLog(file, kind);
  if (std::string why; keepLog && !FolderTakesFiles(file, &why)) {
    *failure = {false, why};
    return nullptr;
  }
  if (file != ":memory:") {
    sqlite3* probe = OpenAndClassify(file, SQLITE_OPEN_READONLY, kind, &fresh, failure);
    if (!probe) return nullptr;
    sqlite3_close_v2(probe);
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code) -> sqlite3* {
    *failure = {IsDamage(code), ErrorText(db, code)};
    sqlite3_close_v2(db);
    return nullptr;
  };
  if (rc != SQLITE_OK) return fail(rc);
  // SQLite quietly opens a file it may not write read-only.
  if (sqlite3_db_readonly(db, "main") == 1) {
    *failure = {false, "the file is read-only"};
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  int keep = keepLog ? 1 : 0;
  sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
  // Full sync makes each write reach the disk before its call returns.
  std::string mode;
  if (!QueryOne(db, "PRAGMA journal_mode = WAL", nullptr, &mode, &rc) ||
      !QueryOne(db, "PRAGMA synchronous = FULL", nullptr, nullptr, &rc))
    return fail(rc);
  if (fresh) {
    rc = sqlite3_exec(db, StampSql(kind).c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
  // A file SQLite reads and will not write (Classify catches the header that says so) is
  // not one we wrote. Busy (another copy writing) is no damage.
  const std::string probe = "BEGIN IMMEDIATE; PRAGMA user_version = " + std::to_string(kind.schemaVersion) + "; ROLLBACK;";
  rc = sqlite3_exec(db, probe.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  if ((rc & 0xff) == SQLITE_READONLY) {
    *failure = {true, "its header asks for a newer SQLite to write it"};
    sqlite3_close_v2(db);
    return nullptr;
  }
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) return fail(rc);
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

std::unique_ptr<Database> Wrap(sqlite3* db) { return db ? std::make_unique<Database>(db) : nullptr; }

}  // namespace

bool Check(const std::string& file, const Kind& kind, OpenFailure* failure) {
  bool fresh = true;
  sqlite3* probe = OpenAndClassify(file, SQLITE_OPEN_READONLY, kind, &fresh, failure);
  sqlite3_close_v2(probe);
  return probe != nullptr;
}

std::unique_ptr<Database> OpenForReading(const std::string& file, const Kind& kind, bool* fresh, OpenFailure* failure) {
  if (sqlite3* db = OpenAndClassify(file, SQLITE_OPEN_READONLY, kind, fresh, failure)) return Wrap(db);
  if (failure->damaged) return nullptr;
  return Wrap(
      OpenAndClassify(FileUri(file, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, kind, fresh, failure));
}

std::unique_ptr<Database> OpenConnection(const std::string& file, const Kind& kind, OpenFailure* failure) {
  return Wrap(OpenWriter(file, kind, failure));
}

bool OpenSettingAside(const fs::path& path, std::string_view tag, const Opener& open, std::string* why) {
  if (std::string problem = db_files::PathLengthProblem(path); !problem.empty()) {
    *why = problem;
    return false;
  }
  if (!PrepareFile(path, why, tag)) return false;
  OpenFailure failure;
  if (open(path.string(), &failure)) return true;
  if (!failure.damaged) {
    *why = failure.reason;
    return false;
  }
  fs::path aside;
  if (!SetAside(path, &aside, why)) {
    *why = "database damaged (" + failure.reason + ") and " + *why;
    return false;
  }
  Log::Write(std::string(tag) + ": database damaged, set aside as " + aside.string() + " (" + failure.reason + ")");
  if (!PrepareFile(path, why, tag)) return false;
  if (open(path.string(), &failure)) return true;
  *why = failure.reason;
  return false;
}

std::string ColumnText(sqlite3_stmt* stmt, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, col))) : std::string();
}

bool PrepareAll(Database& db, std::initializer_list<StatementSlot> statements, OpenFailure* failure) {
  for (const StatementSlot& s : statements) {
    *s.stmt = db.Prepare(s.sql);
    // Our id and version with another layout: not something we can read.
    if (!*s.stmt) {
      *failure = {true, "unexpected table layout: " + db.LastError()};
      return false;
    }
  }
  return true;
}

}  // namespace tov::sqlite_file
