// Values, defaults, types and keys of the preferences store, and the process-wide facade.
#include "platform/prefs/prefs_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/prefs/prefs.h"
#include "support/temp_dir.h"

namespace tov {
namespace {

using namespace std::string_literals;

// Each test gets a folder and an open store of its own, so the tests share no keys.
class PrefsStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir / "prefs.db"; }
  /// Closes the store and opens the file again, as the next run would.
  void Reopen() {
    // The old store has to go before the file is opened again. With a plain assignment, Open would
    // run while the old store was still alive, and the values could be read back without a close
    // in between.
    store.reset();
    store = PrefsStore::Open(File());
    ASSERT_TRUE(store->Persistent());
  }

  testing::TempDir dir;
  // Declared after dir, since File() reads dir during initialisation. Members are destroyed in
  // reverse order, so the store goes away before the folder object does.
  std::unique_ptr<PrefsStore> store = PrefsStore::Open(File());
};

// Compares bytes because == is too loose for a storage check: it calls -0.0f and 0.0f equal, so a
// lost sign would go unnoticed.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(PrefsStoreTest, AbsentKeysGivePlainDefaults) {
  EXPECT_TRUE(store->Persistent());
  EXPECT_EQ(store->GetInt("Coins"), 0);
  EXPECT_TRUE(SameBits(store->GetFloat("PercentageLevel"), 0.0f));
  EXPECT_EQ(store->GetString("Date"), "");
  EXPECT_FALSE(store->HasKey("Coins"));
  // Checked after the reads above, so it also shows that asking for an absent key doesn't create
  // an entry.
  EXPECT_TRUE(store->All().empty());
}

TEST_F(PrefsStoreTest, ValuesSurviveReopenExactly) {
  const std::int32_t ints[] = {0, 1, -1, 150, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()};
  // Values that a detour through decimal text or rounding could change: negative zero, the
  // smallest subnormal (1e-45f), the largest finite float and an infinity.
  const float floats[] = {0.12f, 0.144f, -0.0f, 1e-45f, std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::infinity()};
  // The s suffix keeps all 10 characters of the text with the nul. As a plain literal it would end
  // after "nul".
  const std::string texts[] = {"", "12/22", "Привет ✓", "nul\0inside"s, std::string(10000, 'x')};
  // The prefixes i, f and t keep the three groups apart. With bare indexes, the float at 0 would
  // replace the int at 0.
  for (size_t i = 0; i < std::size(ints); ++i) ASSERT_TRUE(store->SetInt("i" + std::to_string(i), ints[i]));
  for (size_t i = 0; i < std::size(floats); ++i) ASSERT_TRUE(store->SetFloat("f" + std::to_string(i), floats[i]));
  for (size_t i = 0; i < std::size(texts); ++i) ASSERT_TRUE(store->SetString("t" + std::to_string(i), texts[i]));
  Reopen();
  for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(store->GetInt("i" + std::to_string(i)), ints[i]) << i;
  for (size_t i = 0; i < std::size(floats); ++i)
    EXPECT_TRUE(SameBits(store->GetFloat("f" + std::to_string(i)), floats[i])) << i << ": " << floats[i];
  for (size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(store->GetString("t" + std::to_string(i)), texts[i]) << i;
}

TEST_F(PrefsStoreTest, NanFloatStaysNan) {
  // Only NaN-ness is required after the reopen, not the same bits. The entry also remains a float,
  // so reading it as an int gives 0.
  store->SetFloat("f", std::numeric_limits<float>::quiet_NaN());
  Reopen();
  EXPECT_TRUE(std::isnan(store->GetFloat("f")));
  EXPECT_EQ(store->GetInt("f"), 0);
}

// A key read as another type than it holds gives that type's default, and stays stored.
TEST_F(PrefsStoreTest, ReadingAnotherTypeGivesItsDefault) {
  store->SetInt("int", 7);
  store->SetFloat("float", 1.5f);
  store->SetString("text", "5");
  EXPECT_EQ(store->GetFloat("int"), 0.0f);
  EXPECT_EQ(store->GetString("int"), "");
  EXPECT_EQ(store->GetInt("float"), 0);
  EXPECT_EQ(store->GetString("float"), "");
  EXPECT_EQ(store->GetInt("text"), 0);  // never parsed
  EXPECT_EQ(store->GetFloat("text"), 0.0f);
  // HasKey looks at the key alone, whatever type is stored. The reads that follow show that the
  // mismatched ones neither converted nor removed anything.
  for (const char* key : {"int", "float", "text"}) EXPECT_TRUE(store->HasKey(key)) << key;
  EXPECT_EQ(store->GetInt("int"), 7);
  EXPECT_EQ(store->GetFloat("float"), 1.5f);
  EXPECT_EQ(store->GetString("text"), "5");
}

TEST_F(PrefsStoreTest, WritingAnotherTypeReplacesTheValue) {
  store->SetInt("k", 5);
  store->SetString("k", "x");
  // A key holds one value of one type: once "x" is written, the 5 is gone and an int read falls
  // back to 0.
  EXPECT_EQ(store->GetInt("k"), 0);
  EXPECT_EQ(store->GetString("k"), "x");
  store->SetFloat("k", 2.0f);
  Reopen();
  std::vector<PrefsEntry> all = store->All();
  // Three writes of three types must leave one entry, not one per type. The check is fatal because
  // all[0] is read next.
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].type, PrefsType::Float);
  EXPECT_EQ(all[0].floatValue, 2.0f);
  EXPECT_EQ(store->GetString("k"), "");
}

TEST_F(PrefsStoreTest, AllListsEntriesSortedWithTypes) {
  store->SetString("Date", "12/22");
  store->SetInt("Coins", 150);
  store->SetFloat("PercentageLevel", 0.144f);
  store->SetInt("coins", 3);  // keys are case-sensitive
  // The order is by byte value, so capitals come before small letters: "coins" (c is 0x63) lands
  // after "PercentageLevel" (P is 0x50), not beside "Coins".
  std::vector<PrefsEntry> all = store->All();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].key, "Coins");
  EXPECT_EQ(all[0].type, PrefsType::Int);
  EXPECT_EQ(all[0].intValue, 150);
  EXPECT_EQ(all[1].key, "Date");
  EXPECT_EQ(all[1].type, PrefsType::Text);
  EXPECT_EQ(all[1].textValue, "12/22");
  EXPECT_EQ(all[2].key, "PercentageLevel");
  EXPECT_EQ(all[2].type, PrefsType::Float);
  EXPECT_EQ(all[2].floatValue, 0.144f);
  EXPECT_EQ(all[3].key, "coins");
  EXPECT_EQ(PrefsTypeName(PrefsType::Int), "int");
  EXPECT_EQ(PrefsTypeName(PrefsType::Float), "float");
  EXPECT_EQ(PrefsTypeName(PrefsType::Text), "text");
}

TEST_F(PrefsStoreTest, DeleteKeyAndDeleteAll) {
  store->SetInt("a", 1);
  store->SetString("b", "two");
  store->SetFloat("c", 3.0f);
  EXPECT_TRUE(store->DeleteKey("b"));
  // True means the delete worked, not that something was there, so removing an absent key counts
  // as success.
  EXPECT_TRUE(store->DeleteKey("never-written"));
  Reopen();
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_EQ(store->GetString("b"), "");
  EXPECT_EQ(store->GetInt("a"), 1);
  // "a" and "c" are left, so deleting "b" touched no other entry, and the reopen shows that the
  // removal reached the file.
  EXPECT_EQ(store->All().size(), 2u);
  EXPECT_TRUE(store->DeleteAll());
  Reopen();
  EXPECT_TRUE(store->All().empty());
  EXPECT_EQ(store->GetFloat("c"), 0.0f);
}

// Keys go to the database as bound parameters, so none of these is taken for SQL or a
// pattern, and each one stays distinct.
TEST_F(PrefsStoreTest, OddKeysAreStoredAsGiven) {
  // Several keys are near twins: "Coins" and "Coins " differ by a trailing space, and "nul" equals
  // "nul\0inside" if a key is cut at its nul. The empty key is valid too.
  std::vector<std::string> keys = {"it's",
                                   "\"quoted\"",
                                   "'); DROP TABLE prefs; --",
                                   "%",
                                   "_",
                                   "?1",
                                   "",
                                   "Coins",
                                   "Coins ",
                                   "ключ ✓",
                                   "tab\tnew\nline",
                                   "nul\0inside"s,
                                   "nul"};
  // Values start at 1 because 0 is what an absent key returns. A lost key then can't pass for a
  // stored one, and a merged pair shows as a wrong number.
  for (size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(store->SetInt(keys[i], static_cast<int>(i) + 1)) << keys[i];
  Reopen();
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store->GetInt(keys[i]), static_cast<int>(i) + 1) << keys[i];
  // std::string compares characters as unsigned bytes, so the empty key comes first and the
  // Cyrillic one last. All() must list the keys in this same order.
  std::sort(keys.begin(), keys.end());
  std::vector<std::string> listed;
  for (const PrefsEntry& e : store->All()) listed.push_back(e.key);
  EXPECT_EQ(listed, keys);
  EXPECT_FALSE(store->HasKey("coins"));
  // One of the 13 keys goes and 12 stay. Matched as a LIKE pattern, "%" would have removed them
  // all.
  EXPECT_TRUE(store->DeleteKey("%"));
  EXPECT_EQ(store->All().size(), keys.size() - 1);
}

TEST(PrefsMemoryTest, InMemoryStoresAreSeparateAndKeepNothing) {
  auto a = PrefsStore::OpenInMemory();
  auto b = PrefsStore::OpenInMemory();
  EXPECT_FALSE(a->Persistent());
  EXPECT_TRUE(a->Path().empty());
  a->SetInt("Coins", 5);
  EXPECT_EQ(a->GetInt("Coins"), 5);
  EXPECT_EQ(b->GetInt("Coins"), 0);
}

class PrefsFacadeTest : public ::testing::Test {
 protected:
  // The installed store is process-wide and would outlive the test. This body runs before dir is
  // destroyed, so the store is uninstalled while the folder object still exists.
  ~PrefsFacadeTest() override { Prefs::Uninstall(); }
  testing::TempDir dir;
};

TEST_F(PrefsFacadeTest, WorksInMemoryUntilAStoreIsInstalled) {
  // Starts from a known state, whatever was installed earlier in this process.
  Prefs::Uninstall();
  EXPECT_FALSE(Prefs::Store().Persistent());
  EXPECT_EQ(Prefs::GetInt("Coins"), 0);
  Prefs::SetInt("Coins", 10);
  EXPECT_EQ(Prefs::GetInt("Coins"), 10);
  Prefs::Uninstall();
  // Uninstall also drops the in-memory values: the next call meets a fresh store without the 10
  // written above.
  EXPECT_FALSE(Prefs::HasKey("Coins"));
}

TEST_F(PrefsFacadeTest, ForwardsToTheInstalledStore) {
  Prefs::Install(PrefsStore::Open(dir / "prefs.db"));
  Prefs::SetInt("Coins", 150);
  Prefs::SetFloat("PercentageLevel", 0.5f);
  Prefs::SetString("Date", "12/22");
  EXPECT_TRUE(Prefs::DeleteKey("PercentageLevel"));
  Prefs::Uninstall();
  // Coins is 150 in the file, so a 0 here shows that calls no longer reach the uninstalled store.
  EXPECT_EQ(Prefs::GetInt("Coins"), 0);

  Prefs::Install(PrefsStore::Open(dir / "prefs.db"));
  EXPECT_EQ(Prefs::GetInt("Coins"), 150);
  EXPECT_EQ(Prefs::GetString("Date"), "12/22");
  EXPECT_FALSE(Prefs::HasKey("PercentageLevel"));
  // Coins and Date remain of the three keys written, as PercentageLevel was deleted before the
  // store was uninstalled.
  EXPECT_EQ(Prefs::All().size(), 2u);
  EXPECT_TRUE(Prefs::DeleteAll());
  EXPECT_TRUE(Prefs::All().empty());
}

}  // namespace
}  // namespace tov
