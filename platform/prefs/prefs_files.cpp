#include "platform/prefs/prefs_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace tov::prefs_detail {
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

}  // namespace tov::prefs_detail
