// The store page's address: the id goes in as the query value `id`, escaped, so that no id
// can add a parameter, a fragment or a path to the address.
#include <gtest/gtest.h>

#include "game/frontend/store_page.h"

namespace {

TEST(StorePage, TheIdIsEscapedAsTheQueryValue) {
  const struct {
    const char* page;
    const char* id;
    const char* address;
  } kCases[] = {
      {"https://play.google.com/store/apps/details", "com.tovarin.pairs", "https://play.google.com/store/apps/details?id=com.tovarin.pairs"},
      {"market://details", "com.tovarin.pairs", "market://details?id=com.tovarin.pairs"},
      {"https://example.org/app?hl=en", "a_b-c~d", "https://example.org/app?hl=en&id=a_b-c~d"},
      {"https://example.org/app", "x&y=1#top", "https://example.org/app?id=x%26y%3D1%23top"},
      {"https://example.org/app", "../a b/é", "https://example.org/app?id=..%2Fa%20b%2F%C3%A9"},
      {"https://example.org/app", "", "https://example.org/app?id="},
  };
  for (const auto& c : kCases) EXPECT_EQ(StorePageAddress(c.page, c.id), c.address) << c.id;
}

}  // namespace
