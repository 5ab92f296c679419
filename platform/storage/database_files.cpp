#include "platform/storage/database_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>

#include "platform/core/log.h"
#include "platform/storage/folder.h"

namespace tov::db_files {
namespace fs = std::filesystem;

namespace {

// True unless the name is certainly free (an unreadable folder counts as taken).
bool Taken(const fs::path& path) {
  std::error_code ec;
  fs::file_status status = fs::symlink_status(path, ec);
  return fs::exists(status) || (ec && ec != std::errc::no_such_file_or_directory);
}

// The first "<path>.damaged-<n>" free for the file and each companion.
bool FreeAsideName(const fs::path& path, fs::path* name) {
  for (int n = 1; n < 100000; ++n) {
    fs::path candidate = WithSuffix(path, ".damaged-" + std::to_string(n));
    bool free = !Taken(candidate);
    for (const char* suffix : kCompanions) free = free && !Taken(WithSuffix(candidate, suffix));
    if (free) {
      *name = candidate;
      return true;
    }
  }
  return false;
}

// A new owner-only file `to` with the bytes of `from`.
bool CopyFile(const fs::path& from, const fs::path& to, std::string* why) {
  std::error_code ec;
  if (!fs::copy_file(from, to, fs::copy_options::none, ec)) {
    *why = "cannot copy " + from.string() + ": " + ec.message();
    return false;
  }
  ::chmod(to.c_str(), 0600);
  return true;
}

}  // namespace

fs::path WithSuffix(const fs::path& path, const std::string& suffix) { return fs::path(path.string() + suffix); }

namespace {

// The first of the file and its companions that is a link or a special file.
std::optional<std::string> InTheWay(const Folder& folder, const std::string& name, Entry* entry) {
  for (const std::string& candidate : {name, name + kCompanions[0], name + kCompanions[1]}) {
    *entry = folder.Look(candidate);
    if (entry->kind == EntryKind::Link || entry->kind == EntryKind::Special) return candidate;
  }
  return std::nullopt;
}

std::optional<Folder> OpenParent(const fs::path& path, std::string* why) {
  return Folder::Open(path.has_parent_path() ? path.parent_path() : fs::path("."), why);
}

}  // namespace

bool PlainOrMissing(const fs::path& path) {
  std::string ignored;
  std::optional<Folder> folder = OpenParent(path, &ignored);
  Entry entry;
  return folder && !InTheWay(*folder, path.filename().string(), &entry);
}

// SQLite creates -wal and -shm files later with the mode of the database file.
bool PrepareFile(const fs::path& path, std::string* why, std::string_view tag) {
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  if (ec) {
    *why = "cannot create folder " + path.parent_path().string() + ": " + ec.message();
    return false;
  }
  std::optional<Folder> folder = OpenParent(path, why);
  if (!folder) return false;
  const std::string name = path.filename().string();
  Entry entry;
  if (std::optional<std::string> blocker = InTheWay(*folder, name, &entry)) {
    const std::string what = (folder->path() / *blocker).string() + " is " + entry.what + ", not a database file";
    fs::path aside;
    std::optional<std::string> alone;
    // Set aside with its companions when there is a database to pair them with.
    const bool paired = folder->Look(name).kind != EntryKind::Missing;
    if (paired ? !SetAside(path, &aside, why) : !(alone = folder->SetAside(*blocker, why))) {
      *why = what + ", and " + *why;
      return false;
    }
    if (!paired) aside = folder->path() / *alone;
    Log::Write(std::string(tag) + ": " + what + "; set aside as " + aside.string() + " and a fresh one started");
  }
  // A folder in its place is the player's own, never moved: the path cannot be used.
  if (folder->Look(name).kind == EntryKind::Folder) {
    *why = std::strerror(EISDIR);
    return false;
  }
  std::optional<PlainFile> file = folder->OpenFile(name, {.write = true, .create = true}, why);
  if (!file || !file->MakePrivate(why)) return false;
  for (const char* suffix : kCompanions) {
    if (folder->Look(name + suffix).kind != EntryKind::File) continue;
    std::optional<PlainFile> companion = folder->OpenFile(name + suffix, {}, why);
    if (!companion || !companion->MakePrivate(why)) return false;
  }
  return true;
}

bool SetAside(const fs::path& path, fs::path* aside, std::string* why) {
  fs::path candidate;
  if (!FreeAsideName(path, &candidate)) {
    *why = "no free name beside it";
    return false;
  }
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

bool CopyAside(const fs::path& path, fs::path* aside, std::string* why) {
  fs::path candidate;
  if (!FreeAsideName(path, &candidate)) {
    *why = "no free name beside it";
    return false;
  }
  if (!CopyFile(path, candidate, why) || !CopyFile(WithSuffix(path, "-wal"), WithSuffix(candidate, "-wal"), why)) {
    std::error_code ec;
    fs::remove(candidate, ec);
    return false;
  }
  *aside = candidate;
  return true;
}

std::string PathLengthProblem(const fs::path& path) {
  // SQLite measures the absolute path with its links resolved.
  std::error_code ec;
  fs::path full = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec) full = fs::absolute(path, ec);
  const size_t length = full.string().size();
  if (length <= kMaxDatabasePath) return {};
  return "the path is " + std::to_string(length) + " bytes long, and SQLite opens database paths of at most " +
         std::to_string(kMaxDatabasePath) + " bytes";
}

}  // namespace tov::db_files
