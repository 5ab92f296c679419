#include "platform/device/data_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "platform/storage/folder.h"

namespace tov {
namespace fs = std::filesystem;

namespace {

std::string EnvOrEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// The default location when no folder is named on the command line; empty if HOME is unset.
fs::path DefaultFolder() {
  // A relative XDG_DATA_HOME is invalid and to be ignored.
  fs::path xdg = EnvOrEmpty("XDG_DATA_HOME");
  if (xdg.is_absolute()) return xdg / "tovarin";
  fs::path home = EnvOrEmpty("HOME");
  if (home.is_absolute()) return home / ".local" / "share" / "tovarin";
  return {};
}

// Creates each missing folder of `dir` with mode 0700 (mkdir sets the mode atomically, so the
// folder is never readable by others, even for a moment).
bool CreatePrivate(const fs::path& dir, std::string& why) {
  fs::path partial;
  for (const fs::path& part : dir) {
    partial /= part;
    std::error_code ec;
    if (fs::is_directory(partial, ec)) continue;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
      why = "cannot create " + partial.string() + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

}  // namespace

fs::path DataFolder::Resolve(const std::optional<fs::path>& overrideDir, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "data folder: " + why;
    return fs::path();
  };
  fs::path dir;
  if (overrideDir) {
    if (overrideDir->empty()) return fail("the folder given is empty");
    std::error_code ec;
    dir = fs::absolute(*overrideDir, ec);
    if (ec) return fail("cannot resolve " + overrideDir->string() + ": " + ec.message());
  } else {
    dir = DefaultFolder();
    if (dir.empty()) return fail("neither XDG_DATA_HOME nor HOME is set to an absolute path");
  }
  dir = dir.lexically_normal();
  // Refused here, before any run: a game whose progress could never be saved is no game.
  if (std::string problem = PrefsStore::PathProblem(dir / PrefsStore::kFileName); !problem.empty())
    return fail("cannot keep the preferences in " + dir.string() + " (" + problem + ")");
  std::error_code ec;
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) return fail(dir.string() + " exists and is not a folder");
  std::string why;
  if (!CreatePrivate(dir, why)) return fail(why);
  // A folder made before (by hand, or by an older game under a loose umask) is made
  // owner-only too: the progress, the token and the schedule are nobody else's.
  std::optional<Folder> folder = Folder::Open(dir, &why);
  uint32_t was = 0;
  if (!folder || !folder->MakePrivate(&why, &was)) return fail(why);
  if (was != 0) {
    char mode[16];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(was));
    Log::Write("data folder: " + dir.string() + " was open to others (mode " + mode + "); made owner-only");
  }
  if (error) error->clear();
  return dir;
}

}  // namespace tov
