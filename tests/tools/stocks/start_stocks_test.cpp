// --give and --select: what a list writes, and the errors that name the wrong entry and
// write nothing.
#include <gtest/gtest.h>

#include "platform/prefs/prefs_store.h"
#include "tools/stocks/start_stocks.h"

namespace {

using Values = std::vector<std::pair<std::string, int32_t>>;

// Entries pile up in `values` across calls, in the order given, and the comparison depends on that
// order. A selection becomes a stored flag of 1 under its own key.
TEST(StartStocks, GiveAndSelectWriteTheStoredKeys) {
  StartStocks stocks;
  EXPECT_EQ(stocks.AddGive("Hind=3,FreezTime=2,magnets=1"), "");
  // Both ends of the accepted range: 0 and the largest int32_t.
  EXPECT_EQ(stocks.AddGive("ExtraTime=0,Coins=2147483647"), "");
  EXPECT_EQ(stocks.AddSelect("magnet,extratime"), "");
  EXPECT_EQ(stocks.values, (Values{{"Hind", 3}, {"FreezTime", 2}, {"magnets", 1}, {"ExtraTime", 0}, {"Coins", 2147483647},
                                   {"MgntSelected", 1}, {"ExtraTimeSelected", 1}}));
  auto store = tov::PrefsStore::OpenInMemory();
  // With 9 already stored, adding would leave 12 rather than 3.
  store->SetInt("Hind", 9);
  ASSERT_TRUE(stocks.WriteTo(*store));
  EXPECT_EQ(store->GetInt("Hind"), 3) << "a stock is set, not added to";
  EXPECT_EQ(store->GetInt("Coins"), 2147483647);
  EXPECT_EQ(store->GetInt("ExtraTimeSelected"), 1);
}

// Messages are compared word for word. A wrong name or shape quotes the whole entry, as in
// "Hint=2", while a bad number quotes only the part after the equals sign. Names are
// case-sensitive, a trailing comma counts as an empty last entry, and 2147483648 is one above the
// limit.
TEST(StartStocks, ABadEntryIsNamedAndNothingOfItsListIsTaken) {
  struct Case {
    const char* option;
    const char* list;
    const char* error;
  };
  const Case cases[] = {
      {"give", "Hind=3,Hint=2", "--give wants NAME=N entries with NAME one of Hind, FreezTime, magnets, ExtraTime, Coins, got \"Hint=2\""},
      {"give", "hind=3", "--give wants NAME=N entries with NAME one of Hind, FreezTime, magnets, ExtraTime, Coins, got \"hind=3\""},
      {"give", "Hind", "--give wants NAME=N entries with NAME one of Hind, FreezTime, magnets, ExtraTime, Coins, got \"Hind\""},
      {"give", "", "--give wants NAME=N entries with NAME one of Hind, FreezTime, magnets, ExtraTime, Coins, got \"\""},
      {"give", "Hind=3,", "--give wants NAME=N entries with NAME one of Hind, FreezTime, magnets, ExtraTime, Coins, got \"\""},
      {"give", "Hind=-1", "--give: Hind wants a whole number from 0 to 2147483647, got \"-1\""},
      {"give", "magnets=2147483648", "--give: magnets wants a whole number from 0 to 2147483647, got \"2147483648\""},
      {"give", "Coins=1e3", "--give: Coins wants a whole number from 0 to 2147483647, got \"1e3\""},
      {"give", "Coins=", "--give: Coins wants a whole number from 0 to 2147483647, got \"\""},
      {"select", "magnet,hint", "--select wants a list of magnet and extratime, got \"hint\""},
      {"select", "Magnet", "--select wants a list of magnet and extratime, got \"Magnet\""},
  };
  // A fresh object for each case, so Empty() also proves that a valid "Hind=3" before the bad
  // entry was dropped.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    StartStocks stocks;
    std::string error = std::string(c.option) == "give" ? stocks.AddGive(c.list) : stocks.AddSelect(c.list);
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(stocks.Empty());
  }
}

// The check looks at the stock as it will be after writing: a given value takes precedence over
// the stored one, and a key in neither counts as none.
TEST(StartStocks, ASelectionNeedsAStockAboveZero) {
  auto store = tov::PrefsStore::OpenInMemory();
  StartStocks magnet;
  ASSERT_EQ(magnet.AddSelect("magnet"), "");
  EXPECT_EQ(magnet.CheckAgainst(*store), "--select magnet needs one in stock: add --give magnets=1");
  store->SetInt("magnets", 2);
  EXPECT_EQ(magnet.CheckAgainst(*store), "");
  // The store still holds 2 magnets here, yet the given 0 decides.
  ASSERT_EQ(magnet.AddGive("magnets=0"), "");
  EXPECT_EQ(magnet.CheckAgainst(*store), "--select magnet needs one in stock: add --give magnets=1") << "given in the same command";

  // Each selection finds its stock in a different place: extratime in the given 1, magnet in the 2
  // left in the store.
  StartStocks both;
  ASSERT_EQ(both.AddSelect("extratime,magnet"), "");
  ASSERT_EQ(both.AddGive("ExtraTime=1"), "");
  EXPECT_EQ(both.CheckAgainst(*store), "");
  // Extratime is still covered by the given 1, so the error names only the magnet.
  store->SetInt("magnets", 0);
  EXPECT_EQ(both.CheckAgainst(*store), "--select magnet needs one in stock: add --give magnets=1");
}

}  // namespace
