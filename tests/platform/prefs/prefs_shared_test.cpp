// Sums kept in the preferences database, and two processes or connections on one file:
// every read-modify-write happens in the database, so nobody's change is lost.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "support/temp_dir.h"

namespace tov {
namespace {

namespace fs = std::filesystem;
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

class PrefsSharedTest : public ::testing::Test {
 protected:
  PrefsSharedTest() { Log::Clear(); }
  fs::path File() const { return dir / "prefs.db"; }

  testing::TempDir dir;
};

// Runs `work` in `count` child processes, each with its own store on `file`, started
// together; true if every child answered true.
bool InChildren(int count, const fs::path& file, const std::function<bool(PrefsStore&)>& work) {
  int go[2];
  if (::pipe(go) != 0) return false;
  std::vector<pid_t> children;
  for (int i = 0; i < count; ++i) {
    pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
      ::close(go[1]);
      std::unique_ptr<PrefsStore> store = PrefsStore::Open(file);
      char start = 0;
      bool ready = ::read(go[0], &start, 1) == 0 && store->Persistent();
      ::_exit(ready && work(*store) ? 0 : 1);
    }
    children.push_back(child);
  }
  ::close(go[0]);
  // Closing the pipe starts every child at once.
  ::close(go[1]);
  bool all = true;
  for (pid_t child : children) {
    int status = 0;
    all = ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && all;
  }
  return all;
}

TEST_F(PrefsSharedTest, TwoProcessesChangingTheSameSumsLoseNothing) {
  constexpr int kRounds = 60;
  ASSERT_TRUE(PrefsStore::Open(File())->SetInt("Coins", 1000));
  ASSERT_TRUE(InChildren(2, File(), [](PrefsStore& store) {
    for (int i = 0; i < kRounds; ++i) {
      // A sum added in the database, and a read-modify-write of the caller's own. A write
      // that finds the other process writing for longer than it waits is kept and saved
      // with the next one.
      store.AddInt("Coins", 100);
      PrefsStore::Transaction win(store);
      store.SetInt("Level", store.GetInt("Level") + 1);
      store.SetInt("Stars", store.GetInt("Stars") + store.GetInt("Level") % 2);
    }
    for (int tries = 0; tries < 50; ++tries)
      if (PrefsStore::Transaction(store).Commit()) return true;
    return false;
  }));
  auto store = PrefsStore::Open(File());
  EXPECT_EQ(store->GetInt("Coins"), 1000 + 2 * kRounds * 100);
  EXPECT_EQ(store->GetInt("Level"), 2 * kRounds);
  // Each level number was seen once, so half of them were odd.
  EXPECT_EQ(store->GetInt("Stars"), kRounds);
}

struct AddCase {
  const char* name;
  std::function<void(PrefsStore&)> before;
  std::int32_t change;
  std::int32_t expected;
};

TEST_F(PrefsSharedTest, AddIntHoldsToTheStoredRangeAndReplacesOtherTypes) {
  const AddCase cases[] = {
      {"absent", [](PrefsStore&) {}, 25, 25},
      {"negative", [](PrefsStore& s) { s.SetInt("K", 10); }, -25, -15},
      {"top", [](PrefsStore& s) { s.SetInt("K", kMax - 1); }, 5, kMax},
      {"bottom", [](PrefsStore& s) { s.SetInt("K", kMin + 1); }, -5, kMin},
      {"float", [](PrefsStore& s) { s.SetFloat("K", 2.5f); }, 3, 3},
      {"text", [](PrefsStore& s) { s.SetString("K", "12"); }, 3, 3},
      {"deleted", [](PrefsStore& s) { s.SetInt("K", 9); s.DeleteKey("K"); }, 4, 4},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(File());
    {
      auto store = PrefsStore::Open(File());
      c.before(*store);
      EXPECT_TRUE(store->AddInt("K", c.change));
      EXPECT_EQ(store->GetInt("K"), c.expected);
    }
    EXPECT_EQ(PrefsStore::Open(File())->GetInt("K"), c.expected);
  }
}

TEST_F(PrefsSharedTest, AddsInATransactionComeOnTopOfItsOwnChanges) {
  auto store = PrefsStore::Open(File());
  ASSERT_TRUE(store->SetInt("Coins", 40));
  {
    PrefsStore::Transaction t(*store);
    store->AddInt("Coins", 10);
    store->AddInt("Coins", kMax);
    store->AddInt("Coins", -kMax);
    store->SetInt("Level", 7);
    store->AddInt("Level", 1);
    EXPECT_EQ(store->GetInt("Coins"), 50);
    EXPECT_EQ(store->GetInt("Level"), 8);
  }
  EXPECT_EQ(store->writes(), 2u);
  {
    PrefsStore::Transaction t(*store);
    store->DeleteAll();
    store->AddInt("Coins", 3);
  }
  store = PrefsStore::Open(File());
  EXPECT_EQ(store->GetInt("Coins"), 3);
  EXPECT_EQ(store->All().size(), 1u);
}

// A sum that could not be written at once (another connection held the write lock) stays a
// sum: written later, it adds to what the other one stored meanwhile instead of replacing it.
TEST_F(PrefsSharedTest, ASumKeptThroughABusyDatabaseAddsToTheOtherWriter) {
  auto first = PrefsStore::Open(File());
  auto second = PrefsStore::Open(File());
  ASSERT_TRUE(first->SetInt("Coins", 100));
  {
    PrefsStore::Transaction holding(*second);
    EXPECT_FALSE(first->AddInt("Coins", 50));
    EXPECT_EQ(first->GetInt("Coins"), 150);
    second->SetInt("Coins", second->GetInt("Coins") + 7);
  }
  EXPECT_EQ(first->GetInt("Coins"), 157);
  EXPECT_TRUE(first->SetInt("Level", 1));
  EXPECT_EQ(PrefsStore::Open(File())->GetInt("Coins"), 157);
  EXPECT_EQ(Log::Lines().size(), 1u);
}

}  // namespace
}  // namespace tov
