// The preferences database on disk: durability under SIGKILL, damaged files set aside,
// owner-only modes, and failures of the moment.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "support/pipe_trap.h"
#include "support/temp_dir.h"

namespace tov {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

fs::path Suffixed(const fs::path& path, const std::string& suffix) { return fs::path(path.string() + suffix); }

mode_t ModeOf(const fs::path& path) {
  struct stat st{};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 0777;
}

class PrefsFileTest : public ::testing::Test {
 protected:
  PrefsFileTest() { Log::Clear(); }
  fs::path File() const { return dir / "prefs.db"; }

  testing::TempDir dir;
};

// Opens the store at `file` in a child and runs `write` on it; the child then tells the
// parent through a pipe and waits, store still open, and the parent kills it with SIGKILL at
// once, so nothing after the setters' return can have helped the values along. True if the
// writes answered ok and the child died by the kill.
bool KillAfter(const fs::path& file, const std::function<bool(PrefsStore&)>& write) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return false;
  pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    ::close(pipeFds[0]);
    std::unique_ptr<PrefsStore> store = PrefsStore::Open(file);
    char done = write(*store) ? 'y' : 'n';
    if (::write(pipeFds[1], &done, 1) != 1) ::_exit(2);
    for (;;) ::pause();
  }
  ::close(pipeFds[1]);
  char done = 0;
  bool told = ::read(pipeFds[0], &done, 1) == 1;
  ::kill(child, SIGKILL);
  int status = 0;
  bool reaped = ::waitpid(child, &status, 0) == child;
  ::close(pipeFds[0]);
  return told && reaped && done == 'y' && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST_F(PrefsFileTest, ValuesSurviveSigkillRightAfterTheSetterReturns) {
  ASSERT_TRUE(KillAfter(File(), [](PrefsStore& store) {
    // A long text spans pages, so the small writes after it leave older frames in the log.
    return store.Persistent() && store.SetString("Long", std::string(20000, 'x')) && store.SetInt("Coins", 100) &&
           store.SetInt("Coins", 150) && store.SetFloat("PercentageLevel", 0.144f) && store.SetString("Date", "12/22");
  }));
  auto store = PrefsStore::Open(File());
  EXPECT_EQ(store->GetInt("Coins"), 150);
  EXPECT_EQ(store->GetFloat("PercentageLevel"), 0.144f);
  EXPECT_EQ(store->GetString("Date"), "12/22");
  EXPECT_TRUE(Log::Lines().empty()) << Log::Lines()[0];
  EXPECT_FALSE(fs::exists(Suffixed(File(), ".damaged-1")));
}

// A kill after the setter, then the log is damaged (a bad sector, a copy cut short): the
// values an earlier run left in the main file stay, and the log is kept aside with a line
// that says so, never deleted (SQLite alone would drop the frames without a word).
TEST_F(PrefsFileTest, DamagedLogIsKeptAsideAndTheValuesBeforeItStay) {
  // Offsets in the log: its header is 32 bytes, each frame a 24-byte header and a page; the
  // first frame is always of the log's current generation.
  struct Damage {
    const char* name;
    size_t offset;
    const char* logged;
  };
  const Damage cases[] = {{"first frame's page", 32 + 24 + 100, "frame 1 of 2 fails its checksum"},
                          {"header", 2, "its header is damaged"}};
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.name);
    fs::remove_all(dir.path() / "case");
    fs::create_directory(dir.path() / "case");
    const fs::path file = dir.path() / "case" / "prefs.db";
    ASSERT_TRUE(PrefsStore::Open(file)->SetInt("Level", 4));
    ASSERT_TRUE(KillAfter(file, [](PrefsStore& store) { return store.SetInt("Coins", 4242); }));
    std::string wal = ReadBytes(Suffixed(file, "-wal"));
    ASSERT_GT(wal.size(), 4096u);
    wal[d.offset] = static_cast<char>(wal[d.offset] ^ 0x5a);
    WriteBytes(Suffixed(file, "-wal"), wal);
    const std::string db = ReadBytes(file);
    Log::Clear();

    {
      auto store = PrefsStore::Open(file);
      EXPECT_EQ(store->GetInt("Level"), 4);
      // In the damaged frame or after it: lost, and the log it is in is kept.
      EXPECT_EQ(store->GetInt("Coins"), 0);
      EXPECT_TRUE(store->Persistent());
    }
    const fs::path aside = Suffixed(file, ".damaged-1");
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(Log::Lines()[0].rfind("prefs: write-ahead log damaged (", 0), 0u) << Log::Lines()[0];
    EXPECT_NE(Log::Lines()[0].find(d.logged), std::string::npos) << Log::Lines()[0];
    EXPECT_NE(Log::Lines()[0].find(Suffixed(aside, "-wal").string()), std::string::npos) << Log::Lines()[0];
    EXPECT_TRUE(ReadBytes(Suffixed(aside, "-wal")) == wal) << "the log kept differs from the damaged one";
    EXPECT_TRUE(ReadBytes(aside) == db) << "the database kept beside it differs from the one found";
    EXPECT_EQ(ModeOf(aside), 0600u);
    // Only once: the next start finds a sound database and no damaged log.
    Log::Clear();
    EXPECT_EQ(PrefsStore::Open(file)->GetInt("Level"), 4);
    EXPECT_TRUE(Log::Lines().empty());
  }
}

// A transaction's changes reach the disk together: a kill before it ends leaves neither,
// and a kill after it leaves both.
TEST_F(PrefsFileTest, TransactionIsAllOrNothingAcrossAKill) {
  {
    auto store = PrefsStore::Open(File());
    ASSERT_TRUE(store->SetInt("Level", 4) && store->SetFloat("PercentageLevel", 0.216f));
  }
  ASSERT_TRUE(KillAfter(File(), [](PrefsStore& store) {
    new PrefsStore::Transaction(store);  // never ends: the kill comes first
    store.SetFloat("PercentageLevel", store.GetFloat("PercentageLevel") + 0.024f);
    store.SetInt("Level", store.GetInt("Level") + 1);
    return store.GetInt("Level") == 5;  // read inside the transaction: the change shows
  }));
  {
    auto store = PrefsStore::Open(File());
    EXPECT_EQ(store->GetInt("Level"), 4);
    EXPECT_EQ(store->GetFloat("PercentageLevel"), 0.216f);
  }
  ASSERT_TRUE(KillAfter(File(), [](PrefsStore& store) {
    PrefsStore::Transaction both(store);
    store.SetFloat("PercentageLevel", 0.24f);
    store.SetInt("Level", 5);
    return both.Commit();
  }));
  auto store = PrefsStore::Open(File());
  EXPECT_EQ(store->GetInt("Level"), 5);
  EXPECT_EQ(store->GetFloat("PercentageLevel"), 0.24f);
}

// A valid preferences database with one value, closed (so everything is in the main file).
std::string GoodDatabase(const fs::path& scratch) {
  {
    auto store = PrefsStore::Open(scratch);
    store->SetInt("Coins", 150);
  }
  return ReadBytes(scratch);
}

std::string Patched(std::string bytes, size_t offset, const std::string& with) {
  return bytes.replace(offset, with.size(), with);
}

std::string Garbage(size_t n) {
  std::mt19937 random(7);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

struct DamageCase {
  const char* name;
  std::function<std::string(const std::string& good)> make;
};

// Offsets are those of SQLite's file header: user_version at 60, application_id at 68.
const DamageCase kDamage[] = {
    {"garbage", [](const std::string&) { return Garbage(8192); }},
    {"short text", [](const std::string&) { return std::string("not a database\n"); }},
    {"header then garbage",
     [](const std::string&) { return std::string("SQLite format 3\0", 16) + Garbage(4080); }},
    {"another program's database",
     [](const std::string& good) { return Patched(good, 68, std::string("\0\0\0\1", 4)); }},
    {"newer schema", [](const std::string& good) { return Patched(good, 60, std::string("\0\0\0\x63", 4)); }},
    {"first page only", [](const std::string& good) { return good.substr(0, 4096); }},
    // Found by the fuzzer: the schema's text changed, every write of an int refused.
    {"other tables under our id", [](const std::string& good) { return Patched(good, good.find("'int'"), "'ijt'"); }},
    // Also found by the fuzzer: readable, and every write refused.
    {"a header asking for a newer SQLite to write", [](const std::string& good) { return Patched(good, 18, "\x2c"); }},
};

TEST_F(PrefsFileTest, DamagedDatabaseIsSetAsideAndStartsEmpty) {
  const std::string good = GoodDatabase(dir / "good.db");
  ASSERT_GT(good.size(), 4096u);
  for (const DamageCase& c : kDamage) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir.path() / "case");
    fs::create_directory(dir.path() / "case");
    const fs::path file = dir.path() / "case" / "prefs.db";
    const std::string bytes = c.make(good);
    const std::string wal = Garbage(3000);
    WriteBytes(file, bytes);
    WriteBytes(Suffixed(file, "-wal"), wal);
    WriteBytes(Suffixed(file, "-shm"), Garbage(100));
    Log::Clear();

    auto store = PrefsStore::Open(file);
    const fs::path aside = Suffixed(file, ".damaged-1");
    std::vector<std::string> lines = Log::Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("prefs: database damaged, set aside as " + aside.string(), 0), 0u) << lines[0];
    EXPECT_TRUE(ReadBytes(aside) == bytes) << "the file set aside differs from the damaged one";
    EXPECT_TRUE(ReadBytes(Suffixed(aside, "-wal")) == wal) << "its -wal differs";
    EXPECT_TRUE(fs::exists(Suffixed(aside, "-shm")));

    EXPECT_TRUE(store->Persistent());
    EXPECT_EQ(store->GetInt("Coins"), 0);
    EXPECT_TRUE(store->All().empty());
    EXPECT_TRUE(store->SetInt("Coins", 7));
    store = PrefsStore::Open(file);
    EXPECT_EQ(store->GetInt("Coins"), 7);
    EXPECT_EQ(Log::Lines().size(), 1u);
  }
}

TEST_F(PrefsFileTest, SetAsideNeverReplacesAnEarlierFile) {
  const fs::path file = File();
  WriteBytes(Suffixed(file, ".damaged-1"), "older one");
  WriteBytes(Suffixed(file, ".damaged-2-wal"), "its wal");
  for (const char* content : {"first garbage", "second garbage"}) {
    PrefsStore::Open(file).reset();  // leaves a good file behind
    WriteBytes(file, content);
    PrefsStore::Open(file);
  }
  EXPECT_EQ(ReadBytes(Suffixed(file, ".damaged-1")), "older one");
  EXPECT_EQ(ReadBytes(Suffixed(file, ".damaged-2-wal")), "its wal");
  EXPECT_EQ(ReadBytes(Suffixed(file, ".damaged-3")), "first garbage");
  EXPECT_EQ(ReadBytes(Suffixed(file, ".damaged-4")), "second garbage");
}

TEST_F(PrefsFileTest, EmptyFileIsANewDatabaseNotADamagedOne) {
  WriteBytes(File(), "");
  auto store = PrefsStore::Open(File());
  EXPECT_TRUE(store->SetInt("Coins", 1));
  EXPECT_TRUE(Log::Lines().empty());
  EXPECT_FALSE(fs::exists(Suffixed(File(), ".damaged-1")));
}

TEST_F(PrefsFileTest, FilesAreReadableByTheOwnerOnly) {
  mode_t old = ::umask(022);
  const fs::path nested = dir / "a" / "b" / "prefs.db";
  auto store = PrefsStore::Open(nested);
  ASSERT_TRUE(store->SetInt("Coins", 1));
  for (const char* suffix : {"", "-wal", "-shm"}) EXPECT_EQ(ModeOf(Suffixed(nested, suffix)), 0600u) << suffix;

  // A file left readable by an older build is tightened when opened.
  store.reset();
  ::chmod(nested.c_str(), 0644);
  store = PrefsStore::Open(nested);
  EXPECT_EQ(ModeOf(nested), 0600u);
  EXPECT_EQ(store->GetInt("Coins"), 1);
  ::umask(old);
}

TEST_F(PrefsFileTest, ALinkOrAPipeInPlaceOfTheFilesIsSetAsideNeverFollowed) {
  struct Case {
    const char* suffix;  // which of the files is not one
    bool pipe;           // a named pipe; else a link to a file outside the data folder
    const char* what;
  };
  const Case cases[] = {
      {"", true, "a named pipe"},      {"-wal", true, "a named pipe"},      {"-shm", true, "a named pipe"},
      {"", false, "a symbolic link"}, {"-wal", false, "a symbolic link"}, {"-shm", false, "a symbolic link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " as prefs.db" + c.suffix);
    testing::TempDir here, outside;
    const fs::path file = here / "prefs.db";
    if (*c.suffix) PrefsStore::Open(file)->SetInt("Coins", 7);  // a database its companion goes with
    const fs::path odd = Suffixed(file, c.suffix);
    fs::remove(odd);
    std::optional<testing::PipeTrap> pipe;
    if (c.pipe) {
      pipe.emplace(odd);
    } else {
      WriteBytes(outside / "elsewhere", "someone else's");
      ::chmod((outside / "elsewhere").c_str(), 0644);
      fs::create_symlink(outside / "elsewhere", odd);
    }
    Log::Clear();
    {
      auto store = PrefsStore::Open(file);
      EXPECT_TRUE(store->Persistent()) << store->SaveProblem();
      EXPECT_EQ(store->GetInt("Coins"), 0);  // a fresh database, as for a damaged one
      EXPECT_TRUE(store->SetInt("Coins", 5));
    }
    EXPECT_EQ(PrefsStore::Open(file)->GetInt("Coins"), 5);
    if (!c.pipe) {
      EXPECT_EQ(ReadBytes(outside / "elsewhere"), "someone else's");
      EXPECT_EQ(ModeOf(outside / "elsewhere"), 0644u);
    }
    const fs::path aside = Suffixed(file, ".damaged-1");
    EXPECT_EQ(fs::symlink_status(Suffixed(aside, c.suffix)).type(), c.pipe ? fs::file_type::fifo : fs::file_type::symlink);
    ASSERT_FALSE(Log::Lines().empty());
    EXPECT_EQ(Log::Lines()[0], "prefs: " + odd.string() + " is " + c.what + ", not a database file; set aside as " +
                                   aside.string() + " and a fresh one started");
  }
}

TEST_F(PrefsFileTest, UnusablePathFallsBackToMemoryWithOneLine) {
  fs::create_directory(File());  // a folder where the file should be
  auto store = PrefsStore::Open(File());
  EXPECT_FALSE(store->Persistent());
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(Log::Lines()[0].rfind("prefs: cannot open " + File().string(), 0), 0u) << Log::Lines()[0];
  EXPECT_EQ(store->SaveProblem(), File().string() + ": Is a directory");
  // Kept for this run, and said not to be saved.
  EXPECT_FALSE(store->SetInt("Coins", 5));
  EXPECT_EQ(store->GetInt("Coins"), 5);
  EXPECT_EQ(Log::Lines().size(), 1u);
  EXPECT_TRUE(fs::is_directory(File()));
}

// Another process holding the database's write lock: SQLite's lock on byte 120 of the -shm
// file (its documented WAL format). An open-file-description lock conflicts with SQLite's
// own locks even inside this process.
class ShmWriteLock {
 public:
  explicit ShmWriteLock(const fs::path& shm) : fd_(::open(shm.c_str(), O_RDWR)) {
    struct flock lock{};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 120;
    lock.l_len = 1;
    held_ = fd_ >= 0 && ::fcntl(fd_, F_OFD_SETLK, &lock) == 0;
  }
  ~ShmWriteLock() { Release(); }
  void Release() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
    fd_ = -1;
  }
  bool held() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
};

TEST_F(PrefsFileTest, BusyDatabaseKeepsChangesReadableAndSavesThemLater) {
  auto store = PrefsStore::Open(File());
  ASSERT_TRUE(store->SetInt("Coins", 100));
  ShmWriteLock lock(Suffixed(File(), "-shm"));
  ASSERT_TRUE(lock.held());

  EXPECT_FALSE(store->SetInt("Coins", 150));
  EXPECT_FALSE(store->SetString("Date", "12/22"));
  EXPECT_FALSE(store->DeleteKey("Coins2"));
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(Log::Lines()[0].rfind("prefs: cannot save \"Coins\"", 0), 0u) << Log::Lines()[0];
  EXPECT_EQ(store->GetInt("Coins"), 150);
  EXPECT_EQ(store->GetString("Date"), "12/22");
  ASSERT_EQ(store->All().size(), 2u);

  lock.Release();
  EXPECT_TRUE(store->SetInt("Level", 3));
  store = PrefsStore::Open(File());
  EXPECT_EQ(store->GetInt("Coins"), 150);
  EXPECT_EQ(store->GetString("Date"), "12/22");
  EXPECT_EQ(store->GetInt("Level"), 3);
  EXPECT_EQ(Log::Lines().size(), 1u);
}

}  // namespace
}  // namespace tov
