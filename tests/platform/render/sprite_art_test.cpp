// The sprite book on its own (recipes and aliases added by hand, as the game adds its own),
// and the atlas packer the sprites are placed with.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/atlas_packer.h"
#include "platform/render/sprite_recipes.h"

namespace tov {
namespace {

// The side length doubles as a marker: each recipe draws a different size, so the width of a drawn
// image tells which recipe ran.
SpriteArt Square(int size) { return {RgbaImage(size, size, {255, 0, 0, 255}), {}}; }

TEST(SpriteBookTest, RecipesAreAddedReplacedInPlaceAndFoundByName) {
  ASSERT_FALSE(SpriteRecipeNames().empty());
  EXPECT_EQ(SpriteRecipeNames().front(), "white") << "the engine's own plain fill";
  EXPECT_EQ(DrawSpriteRecipe("white")->image.At(3, 3).a, 255);
  // The lookup must miss before the first add, so no earlier test in the same process may register
  // this name.
  EXPECT_FALSE(DrawSpriteRecipe("bookTestSquare"));

  AddSpriteRecipe("bookTestSquare", [] { return Square(4); });
  AddSpriteRecipe("bookTestOther", [] { return Square(2); });
  // Counted after both adds, so the next add can only keep the count by taking over the existing
  // entry.
  const size_t count = SpriteRecipeNames().size();
  AddSpriteRecipe("bookTestSquare", [] { return Square(6); });
  EXPECT_EQ(SpriteRecipeNames().size(), count) << "replacing adds no second entry";
  // Gives a name's index in registration order, fetching the list anew on each call. A name that
  // isn't found gives the list's size.
  auto at = [](const char* name) {
    const auto& names = SpriteRecipeNames();
    return std::find(names.begin(), names.end(), name) - names.begin();
  };
  EXPECT_LT(at("bookTestSquare"), at("bookTestOther")) << "a replaced recipe keeps its place";
  EXPECT_TRUE(IsSpriteRecipe("bookTestSquare"));
  EXPECT_FALSE(IsSpriteRecipe("booktestsquare")) << "recipe names are exact";
  EXPECT_EQ(DrawSpriteRecipe("bookTestSquare")->image.width(), 6);
}

TEST(SpriteBookTest, SpritesFindTheirRecipeByGeneratorNameOrAlias) {
  AddSpriteRecipe("bookTestDot", [] { return Square(3); });
  AddSpriteAlias("BookTestAlias", "bookTestDot");
  struct Case {
    Sprite sprite;
    const char* recipe;
    bool unknown;
  };
  // A filled generator decides alone: when it matches nothing the result is "white" and unknown is
  // set, even if the sprite's name is a recipe. Without a generator the name is tried as a recipe
  // or an alias, and a miss gives "white" without the flag. Both lookups ignore case, unlike
  // IsSpriteRecipe.
  const Case cases[] = {
      {{.name = "anything", .generator = "bookTestDot"}, "bookTestDot", false},
      {{.name = "anything", .generator = "BOOKTESTDOT"}, "bookTestDot", false},
      {{.name = "bookTestDot", .generator = "nope"}, "white", true},
      {{.name = "booktestdot"}, "bookTestDot", false},
      {{.name = "bookTestALIAS"}, "bookTestDot", false},
      {{.name = "somethingElse"}, "white", false},
      {{}, "white", false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected value, so the check fails if RecipeFor leaves the
    // flag unwritten.
    bool unknown = !c.unknown;
    EXPECT_EQ(RecipeFor(c.sprite, &unknown), c.recipe) << c.sprite.name << "/" << c.sprite.generator;
    EXPECT_EQ(unknown, c.unknown) << c.sprite.name;
  }
}

TEST(ShelfPackerTest, RectanglesStayApartInsideTheAtlasUntilItIsFull) {
  ShelfPacker packer(256, 256, 2);
  std::vector<AtlasRect> placed;
  // The 250 wide entry nearly fills a row: with a 2 px margin on both sides it needs 254 of the
  // 256 px.
  const int sizes[][2] = {{100, 40}, {30, 30}, {120, 40}, {60, 20}, {250, 60}, {10, 10}, {90, 38}};
  for (auto& s : sizes) {
    auto r = packer.Add(s[0], s[1]);
    ASSERT_TRUE(r) << s[0] << "x" << s[1];
    EXPECT_GE(r->x, 2);
    EXPECT_GE(r->y, 2);
    EXPECT_LE(r->x + r->width, 254);
    EXPECT_LE(r->y + r->height, 254);
    for (const AtlasRect& o : placed) {
      // One axis with a gap of 2 px is enough. After a rectangle covering x 2 to 102, a neighbour
      // in the same row may start at 104.
      bool apart = r->x >= o.x + o.width + 2 || o.x >= r->x + r->width + 2 || r->y >= o.y + o.height + 2 ||
                   o.y >= r->y + r->height + 2;
      EXPECT_TRUE(apart) << s[0] << "x" << s[1];
    }
    placed.push_back(*r);
  }
  // Wider than the whole atlas, so it is refused however much height is left.
  EXPECT_FALSE(packer.Add(300, 10));
  // Ends because two 200 px widths can't share a 256 px row, so each success uses up another 50 px
  // of height.
  while (packer.Add(200, 50)) {
  }
  EXPECT_FALSE(packer.Add(200, 50));
  packer.Reset();
  EXPECT_EQ(packer.Usage(), 0.0f);
  EXPECT_TRUE(packer.Add(200, 50));
}

}  // namespace
}  // namespace tov
