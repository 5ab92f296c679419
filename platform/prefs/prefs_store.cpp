#include "platform/prefs/prefs_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/core/log.h"
#include "platform/prefs/prefs_db.h"

namespace tov {
namespace fs = std::filesystem;
using prefs_detail::OpenFailure;
using prefs_detail::PrefsDb;

namespace {

// SQLite's companions of a WAL database; they belong to the file and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm"};

fs::path WithSuffix(const fs::path& path, const std::string& suffix) { return fs::path(path.string() + suffix); }

// True unless the name is certainly free (an unreadable folder counts as taken).
bool Taken(const fs::path& path) {
  std::error_code ec;
  fs::file_status status = fs::symlink_status(path, ec);
  return fs::exists(status) || (ec && ec != std::errc::no_such_file_or_directory);
}

// Creates the file (and its folders) if needed and makes it and its companions owner-only.
// SQLite creates -wal and -shm files later with the mode of the database file.
bool PrepareFile(const fs::path& path, std::string* why) {
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  if (ec) {
    *why = "cannot create folder " + path.parent_path().string() + ": " + ec.message();
    return false;
  }
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0 || ::fchmod(fd, 0600) != 0) {
    *why = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  ::close(fd);
  for (const char* suffix : kCompanions) {
    fs::path companion = WithSuffix(path, suffix);
    if (::chmod(companion.c_str(), 0600) != 0 && errno != ENOENT) {
      *why = "cannot restrict " + companion.string() + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

// Renames the file and its companions to the first free "<path>.damaged-<n>" (companions as
// "<path>.damaged-<n>-wal", so SQLite would still pair them); never replaces a file.
bool SetAside(const fs::path& path, fs::path* aside, std::string* why) {
  for (int n = 1; n < 100000; ++n) {
    fs::path candidate = WithSuffix(path, ".damaged-" + std::to_string(n));
    bool free = !Taken(candidate);
    for (const char* suffix : kCompanions) free = free && !Taken(WithSuffix(candidate, suffix));
    if (!free) continue;
    if (std::rename(path.c_str(), candidate.c_str()) != 0) {
      *why = "cannot rename it: " + std::string(std::strerror(errno));
      return false;
    }
    for (const char* suffix : kCompanions) {
      fs::path from = WithSuffix(path, suffix);
      // A stale WAL left beside a new database would be replayed into it.
      if (Taken(from) && std::rename(from.c_str(), WithSuffix(candidate, suffix).c_str()) != 0) {
        *why = "cannot rename " + from.string() + ": " + std::strerror(errno);
        return false;
      }
    }
    *aside = candidate;
    return true;
  }
  *why = "no free name beside it";
  return false;
}

// Opens the file, setting a damaged one aside once; null with `why` if it cannot be used.
std::unique_ptr<PrefsDb> OpenFile(const fs::path& path, std::string* why) {
  if (!PrepareFile(path, why)) return nullptr;
  OpenFailure failure;
  std::unique_ptr<PrefsDb> db = PrefsDb::Open(path.string(), &failure);
  if (db) return db;
  if (!failure.damaged) {
    *why = failure.reason;
    return nullptr;
  }
  fs::path aside;
  if (!SetAside(path, &aside, why)) {
    *why = "database damaged (" + failure.reason + ") and " + *why;
    return nullptr;
  }
  Log::Write("prefs: database damaged, set aside as " + aside.string() + " (" + failure.reason + ")");
  if (!PrepareFile(path, why)) return nullptr;
  db = PrefsDb::Open(path.string(), &failure);
  if (!db) *why = failure.reason;
  return db;
}

}  // namespace

std::string_view PrefsTypeName(PrefsType type) {
  switch (type) {
    case PrefsType::Int: return "int";
    case PrefsType::Float: return "float";
    case PrefsType::Text: return "text";
  }
  return "int";
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const fs::path& path) {
  std::string why;
  std::unique_ptr<PrefsDb> db = OpenFile(path, &why);
  if (!db) {
    Log::Write("prefs: cannot open " + path.string() + ": " + why + "; keeping preferences in memory for this run");
    return OpenInMemory();
  }
  return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(db), path));
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
  OpenFailure failure;
  std::unique_ptr<PrefsDb> db = PrefsDb::Open(":memory:", &failure);
  assert(db && "an in-memory database fails only without memory");
  return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(db), {}));
}

PrefsStore::PrefsStore(std::unique_ptr<PrefsDb> db, fs::path path) : db_(std::move(db)), path_(std::move(path)) {}

PrefsStore::~PrefsStore() {
  RetryUnsaved();
  if (!unsaved_.empty())
    Log::Write("prefs: " + std::to_string(unsaved_.size()) + " changes could not be saved and are lost");
}

std::int32_t PrefsStore::GetInt(std::string_view key) {
  PrefsEntry entry;
  return Lookup(key, &entry) && entry.type == PrefsType::Int ? entry.intValue : 0;
}

float PrefsStore::GetFloat(std::string_view key) {
  PrefsEntry entry;
  return Lookup(key, &entry) && entry.type == PrefsType::Float ? entry.floatValue : 0.0f;
}

std::string PrefsStore::GetString(std::string_view key) {
  PrefsEntry entry;
  return Lookup(key, &entry) && entry.type == PrefsType::Text ? std::move(entry.textValue) : std::string();
}

bool PrefsStore::SetInt(std::string_view key, std::int32_t value) {
  PrefsEntry entry;
  entry.key = key;
  entry.type = PrefsType::Int;
  entry.intValue = value;
  return Put(std::move(entry));
}

bool PrefsStore::SetFloat(std::string_view key, float value) {
  PrefsEntry entry;
  entry.key = key;
  entry.type = PrefsType::Float;
  entry.floatValue = value;
  return Put(std::move(entry));
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
  PrefsEntry entry;
  entry.key = key;
  entry.type = PrefsType::Text;
  entry.textValue = value;
  return Put(std::move(entry));
}

bool PrefsStore::HasKey(std::string_view key) {
  PrefsEntry entry;
  return Lookup(key, &entry);
}

bool PrefsStore::DeleteKey(std::string_view key) {
  if (db_->Delete(key)) {
    if (auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
    ReportSuccess();
    RetryUnsaved();
    return true;
  }
  ReportFailure("cannot delete \"" + std::string(key) + "\"", true);
  unsaved_.insert_or_assign(std::string(key), std::nullopt);
  return false;
}

bool PrefsStore::DeleteAll() {
  if (db_->DeleteAll()) {
    unsaved_.clear();
    ReportSuccess();
    return true;
  }
  ReportFailure("cannot delete all keys", true);
  for (auto& [key, value] : unsaved_) value.reset();
  std::vector<PrefsEntry> rows;
  if (db_->All(&rows))
    for (const PrefsEntry& row : rows) unsaved_.insert_or_assign(row.key, std::nullopt);
  return false;
}

std::vector<PrefsEntry> PrefsStore::All() {
  std::vector<PrefsEntry> rows;
  if (!db_->All(&rows)) ReportFailure("cannot list keys", false);
  if (unsaved_.empty()) return rows;
  std::map<std::string, PrefsEntry> merged;
  for (PrefsEntry& row : rows) merged.emplace(row.key, std::move(row));
  for (const auto& [key, value] : unsaved_) {
    if (value) {
      merged.insert_or_assign(key, *value);
    } else {
      merged.erase(key);
    }
  }
  rows.clear();
  for (auto& [key, entry] : merged) rows.push_back(std::move(entry));
  return rows;
}

bool PrefsStore::Put(PrefsEntry entry) {
  if (db_->Put(entry)) {
    if (auto it = unsaved_.find(entry.key); it != unsaved_.end()) unsaved_.erase(it);
    ReportSuccess();
    RetryUnsaved();
    return true;
  }
  ReportFailure("cannot save \"" + entry.key + "\"", true);
  std::string key = entry.key;
  unsaved_.insert_or_assign(std::move(key), std::move(entry));
  return false;
}

bool PrefsStore::Lookup(std::string_view key, PrefsEntry* out) {
  if (auto it = unsaved_.find(key); it != unsaved_.end()) {
    if (!it->second) return false;
    *out = *it->second;
    return true;
  }
  switch (db_->Get(key, out)) {
    case PrefsDb::Read::Found: return true;
    case PrefsDb::Read::Missing: return false;
    case PrefsDb::Read::Error: break;
  }
  ReportFailure("cannot read \"" + std::string(key) + "\"", false);
  return false;
}

void PrefsStore::RetryUnsaved() {
  while (!unsaved_.empty()) {
    auto it = unsaved_.begin();
    bool saved = it->second ? db_->Put(*it->second) : db_->Delete(it->first);
    if (!saved) return;
    unsaved_.erase(it);
  }
}

void PrefsStore::ReportFailure(std::string_view what, bool write) {
  // One line until a write succeeds again: a full disk would otherwise log on every frame.
  if (failing_) return;
  failing_ = true;
  Log::Write("prefs: " + std::string(what) + ": " + db_->LastError() +
             (write ? "; keeping the change in memory and retrying with the next write" : "; using the default"));
}

}  // namespace tov
