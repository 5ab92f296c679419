// What a durable write costs: one sync of the write-ahead log, and none of the main file,
// counted through SQLite's file layer.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/prefs/prefs_store.h"
#include "support/counting_vfs.h"
#include "support/temp_dir.h"

namespace tov {
namespace {

struct WriteCase {
  const char* name;
  std::function<bool(PrefsStore&, int)> write;
};

TEST(PrefsSyncTest, EachAcknowledgedWriteSyncsTheLogOnce) {
  const WriteCase cases[] = {
      {"SetInt", [](PrefsStore& s, int i) { return s.SetInt("Coins", i); }},
      {"SetString", [](PrefsStore& s, int i) { return s.SetString("Date", std::string(3000 + i, 'd')); }},
      {"AddInt", [](PrefsStore& s, int) { return s.AddInt("Coins", 100); }},
      {"DeleteKey",
       [](PrefsStore& s, int i) { return s.SetInt("K" + std::to_string(i), i) && s.DeleteKey("K" + std::to_string(i)); }},
      {"Transaction",
       [](PrefsStore& s, int i) {
         PrefsStore::Transaction win(s);
         s.AddInt("Coins", 50);
         s.SetInt("Level", s.GetInt("Level") + 1);
         s.SetFloat("PercentageLevel", 0.01f * static_cast<float>(i));
         return win.Commit();
       }},
  };
  constexpr int kWrites = 40;
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    testing::CountingVfs vfs;
    auto store = PrefsStore::Open(dir / "prefs.db");
    ASSERT_TRUE(store->Persistent());
    // A second run opens a file with something in it.
    ASSERT_TRUE(c.write(*store, 0));
    store = PrefsStore::Open(dir / "prefs.db");
    vfs.ResetCounts();
    // Grown ahead at open: a commit that lengthened the file would sync its records too.
    const auto logSize = std::filesystem::file_size(dir / "prefs.db-wal");
    const uint64_t before = store->writes();
    for (int i = 1; i <= kWrites; ++i) ASSERT_TRUE(c.write(*store, i));
    const int writes = static_cast<int>(store->writes() - before);
    EXPECT_EQ(vfs.syncs(), writes);
    EXPECT_EQ(vfs.logSyncs(), writes);
    EXPECT_EQ(vfs.databaseSyncs(), 0);
    EXPECT_EQ(std::filesystem::file_size(dir / "prefs.db-wal"), logSize);
  }
}

// The log grown by the first start is still there for the next: a returning player's start
// (with a save) writes a few pages, not the log's 4 MB again.
TEST(PrefsSyncTest, ALaterStartWritesAFewPagesNotTheWholeLogAgain) {
  testing::TempDir dir;
  testing::CountingVfs vfs;
  ASSERT_TRUE(PrefsStore::Open(dir / "prefs.db")->SetInt("Coins", 100));
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    vfs.ResetCounts();
    auto store = PrefsStore::Open(dir / "prefs.db");
    ASSERT_TRUE(store->Persistent());
    ASSERT_TRUE(store->SetInt("Coins", 100 + start));
    store.reset();
    EXPECT_LT(vfs.bytesWritten(), 64 * 1024);
  }
  EXPECT_EQ(PrefsStore::Open(dir / "prefs.db")->GetInt("Coins"), 102);
}

}  // namespace
}  // namespace tov
