// A preferences file that can be read but not written (read-only file, folder or mount,
// full disk), and paths SQLite cannot open: the stored values show, changes are kept in
// memory and saved once the file can be written again, and the store says why once.
//
// Each case runs in a child process with a mount namespace of its own (for a small tmpfs
// that can be filled or made read-only) and without the root's power to ignore file modes,
// so the cases mean the same whoever runs the tests.
#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "support/temp_dir.h"

namespace tov {
namespace {

namespace fs = std::filesystem;

// Lowers, for the calling thread, the capabilities that let root pass file mode checks.
void DropFileOverrides() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (::syscall(SYS_capget, &header, data) != 0) return;
  data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
  ::syscall(SYS_capset, &header, data);
}

bool WriteText(const char* file, const std::string& text) {
  int fd = ::open(file, O_WRONLY);
  if (fd < 0) return false;
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

// A mount namespace of our own, as root or through a user namespace.
bool EnterMountNamespace() {
  if (::geteuid() != 0) {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    WriteText("/proc/self/setgroups", "deny");
    if (!WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return false;
  } else if (::unshare(CLONE_NEWNS) != 0) {
    return false;
  }
  return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// What a case does to the folder holding prefs.db, and how it is undone.
struct Restriction {
  const char* name;
  bool needsMount;
  std::function<bool(const fs::path& dir)> apply;
  std::function<bool(const fs::path& dir)> lift;
};

bool Remount(const fs::path& dir, unsigned long flags) {
  return ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | flags, "size=512k") == 0;
}

// Fills the tmpfs to the last byte.
bool FillDisk(const fs::path& dir) {
  int fd = ::open((dir / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
  if (fd < 0) return false;
  std::vector<char> block(4096, 'x');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  bool full = errno == ENOSPC;
  ::close(fd);
  return full;
}

const Restriction kRestrictions[] = {
    {"read-only file", false, [](const fs::path& d) { return ::chmod((d / "prefs.db").c_str(), 0400) == 0; },
     [](const fs::path& d) { return ::chmod((d / "prefs.db").c_str(), 0600) == 0; }},
    {"read-only folder", false, [](const fs::path& d) { return ::chmod(d.c_str(), 0500) == 0; },
     [](const fs::path& d) { return ::chmod(d.c_str(), 0700) == 0; }},
    {"read-only mount", true, [](const fs::path& d) { return Remount(d, MS_RDONLY); },
     [](const fs::path& d) { return Remount(d, 0); }},
    {"full disk", true, FillDisk, [](const fs::path& d) { return ::unlink((d / "filler").c_str()) == 0; }},
};

// The case's steps; returns what went wrong, one line each (empty: passed).
std::string RunCase(const Restriction& r, const fs::path& dir) {
  std::string errors;
  auto check = [&](bool ok, const std::string& what) {
    if (!ok) errors += what + "\n";
  };
  const fs::path file = dir / "prefs.db";
  {
    auto store = PrefsStore::Open(file);
    check(store->SetInt("Level", 5) && store->SetInt("Coins", 4242), "the values could not be stored first");
  }
  if (!r.apply(dir)) return "could not apply the restriction: " + std::string(std::strerror(errno));
  Log::Clear();
  {
    auto store = PrefsStore::Open(file);
    check(store->GetInt("Level") == 5 && store->GetInt("Coins") == 4242,
          "stored values hidden: Level " + std::to_string(store->GetInt("Level")) + ", Coins " +
              std::to_string(store->GetInt("Coins")));
    check(!store->Persistent(), "the store says it is persistent");
    check(store->SaveProblem().rfind(file.string() + ": ", 0) == 0, "save problem: \"" + store->SaveProblem() + "\"");
    check(!store->SetInt("Coins", 4342), "a setter answered ok");
    check(!store->SetString("Date", "12/22"), "a second setter answered ok");
    check(store->GetInt("Coins") == 4342 && store->GetString("Date") == "12/22", "a refused change is not readable");
    std::vector<std::string> lines = Log::Lines();
    check(lines.size() == 1 && lines[0].rfind("prefs: cannot write " + file.string() + ": ", 0) == 0,
          "log: " + (lines.empty() ? std::string("nothing") : lines[0]) + " (" + std::to_string(lines.size()) + " lines)");

    if (!r.lift(dir)) return errors + "could not lift the restriction";
    check(store->SetInt("Level", 6), "the first write after the restriction was lifted failed: " + store->SaveProblem());
    check(store->Persistent() && store->SaveProblem().empty(), "the store still reports a problem");
  }
  auto store = PrefsStore::Open(file);
  check(store->GetInt("Coins") == 4342 && store->GetString("Date") == "12/22" && store->GetInt("Level") == 6,
        "a change kept in memory was not saved later");
  return errors;
}

constexpr const char* kSkip = "skip: ";

// Runs the case in a child process; its report comes back through a pipe.
std::string RunInChild(const Restriction& r, const fs::path& dir) {
  int fds[2];
  if (::pipe(fds) != 0) return "pipe failed";
  pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    std::string report;
    if (r.needsMount && !(EnterMountNamespace() && ::mount("tovarin", dir.c_str(), "tmpfs", 0, "size=512k,mode=0700") == 0)) {
      report = std::string(kSkip) + "no mount namespace here (" + std::strerror(errno) + ")";
    } else {
      DropFileOverrides();
      report = RunCase(r, dir);
    }
    ssize_t n = ::write(fds[1], report.data(), report.size());
    ::_exit(n == static_cast<ssize_t>(report.size()) ? 0 : 1);
  }
  ::close(fds[1]);
  std::string report;
  char buf[512];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status)) report += "the child died (status " + std::to_string(status) + ")";
  return report;
}

TEST(PrefsUnwritableTest, ReadableButNotWritableShowsValuesAndSavesLater) {
  for (const Restriction& r : kRestrictions) {
    SCOPED_TRACE(r.name);
    testing::TempDir temp;
    fs::create_directory(temp / "data");
    std::string report = RunInChild(r, temp / "data");
    ::chmod((temp / "data").c_str(), 0700);
    if (report.rfind(kSkip, 0) == 0) {
      std::printf("%s: %s\n", r.name, report.c_str());
      continue;
    }
    EXPECT_EQ(report, "");
  }
}

// Nothing stored to show, and no file to read: changes wait in memory for the folder.
TEST(PrefsUnwritableTest, NoFileInAReadOnlyFolderKeepsChangesUntilItIsWritable) {
  testing::TempDir temp;
  const fs::path dir = temp / "data";
  fs::create_directory(dir);
  pid_t child = ::fork();
  if (child == 0) {
    DropFileOverrides();
    ::chmod(dir.c_str(), 0500);
    Log::Clear();
    auto store = PrefsStore::Open(dir / "prefs.db");
    bool ok = !store->SetInt("Coins", 7) && store->GetInt("Coins") == 7 && !store->SaveProblem().empty() &&
              Log::Lines().size() == 1 && Log::Lines()[0].rfind("prefs: cannot open " + (dir / "prefs.db").string(), 0) == 0;
    ::chmod(dir.c_str(), 0700);
    ok = ok && store->SetInt("Level", 1);
    store = PrefsStore::Open(dir / "prefs.db");
    ok = ok && store->GetInt("Coins") == 7 && store->GetInt("Level") == 1;
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::chmod(dir.c_str(), 0700);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(PrefsUnwritableTest, PathOverSqlitesLimitIsAnErrorNamingTheLimit) {
  testing::TempDir temp;
  fs::path dir = temp.path();
  while (dir.string().size() < 520) dir /= std::string(100, 'd');
  const fs::path file = dir / "prefs.db";
  EXPECT_EQ(PrefsStore::PathProblem(temp / "prefs.db"), "");
  const std::string problem = PrefsStore::PathProblem(file);
  EXPECT_EQ(problem, "the path is " + std::to_string(file.string().size()) +
                         " bytes long, and SQLite opens database paths of at most 504 bytes");

  Log::Clear();
  auto store = PrefsStore::Open(file);
  EXPECT_FALSE(store->Persistent());
  EXPECT_EQ(store->SaveProblem(), file.string() + ": " + problem);
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(Log::Lines()[0], "prefs: cannot open " + file.string() + ": " + problem + "; keeping preferences in memory for this run");
  EXPECT_FALSE(store->SetInt("Coins", 3));
  EXPECT_EQ(store->GetInt("Coins"), 3);
  EXPECT_EQ(Log::Lines().size(), 1u);
}

// The limit is SQLite's own: the longest path within it opens and keeps values.
TEST(PrefsUnwritableTest, LongestPathWithinTheLimitWorks) {
  testing::TempDir temp;
  fs::path dir = temp.path();
  while (dir.string().size() + 110 < 504) dir /= std::string(100, 'd');
  const size_t room = 504 - dir.string().size() - 1;
  const fs::path file = dir / (std::string(room - 3, 'f') + ".db");
  ASSERT_EQ(file.string().size(), 504u);
  fs::create_directories(dir);
  EXPECT_EQ(PrefsStore::PathProblem(file), "");
  {
    auto store = PrefsStore::Open(file);
    EXPECT_TRUE(store->Persistent());
    EXPECT_TRUE(store->SetInt("Coins", 9));
  }
  EXPECT_EQ(PrefsStore::Open(file)->GetInt("Coins"), 9);
}

}  // namespace
}  // namespace tov
