// The sprite book on its own (recipes and aliases added by hand, as the game adds its own).
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/sprite_recipes.h"

namespace tov {
namespace {

// Opaque red, with the size as the only difference, so a test can tell from the width which recipe
// ran.
SpriteArt Square(int size) { return {RgbaImage(size, size, {255, 0, 0, 255}), {}}; }

TEST(SpriteBookTest, RecipesAreAddedReplacedInPlaceAndFoundByName) {
  ASSERT_FALSE(SpriteRecipeNames().empty());
  EXPECT_EQ(SpriteRecipeNames().front(), "white") << "the engine's own plain fill";
  EXPECT_EQ(DrawSpriteRecipe("white")->image.At(3, 3).a, 255);
  // An unknown name gives an empty result here, not the white fill that RecipeFor falls back to.
  EXPECT_FALSE(DrawSpriteRecipe("bookTestSquare"));

  AddSpriteRecipe("bookTestSquare", [] { return Square(4); });
  AddSpriteRecipe("bookTestOther", [] { return Square(2); });
  // Taken after both names are in, so that only the replacement below could change it.
  const size_t count = SpriteRecipeNames().size();
  AddSpriteRecipe("bookTestSquare", [] { return Square(6); });
  EXPECT_EQ(SpriteRecipeNames().size(), count) << "replacing adds no second entry";
  // Gives a name's index in the list, or the list's size when it is missing.
  auto at = [](const char* name) {
    const auto& names = SpriteRecipeNames();
    return std::find(names.begin(), names.end(), name) - names.begin();
  };
  EXPECT_LT(at("bookTestSquare"), at("bookTestOther")) << "a replaced recipe keeps its place";
  EXPECT_TRUE(IsSpriteRecipe("bookTestSquare"));
  EXPECT_FALSE(IsSpriteRecipe("booktestsquare")) << "recipe names are exact";
  // Width 6 shows that the second function took over from the one drawing 4.
  EXPECT_EQ(DrawSpriteRecipe("bookTestSquare")->image.width(), 6);
}

TEST(SpriteBookTest, SpritesFindTheirRecipeByGeneratorNameOrAlias) {
  AddSpriteRecipe("bookTestDot", [] { return Square(3); });
  AddSpriteAlias("BookTestAlias", "bookTestDot");
  // Two names that differ only in case: a name in any case finds the first one added.
  AddSpriteRecipe("bookTestTwin", [] { return Square(2); });
  AddSpriteRecipe("BookTestTwin", [] { return Square(4); });
  struct Case {
    Sprite sprite;
    const char* recipe;
    bool unknown;
  };
  // A generator, when set, decides alone: "nope" ends at "white" and is reported unknown although
  // the sprite's name matches a recipe. Without a generator the name is tried against recipes and
  // aliases in any case, and a name that matches nothing gives "white" without being reported.
  const Case cases[] = {
      {{.name = "anything", .generator = "bookTestDot"}, "bookTestDot", false},
      {{.name = "anything", .generator = "BOOKTESTDOT"}, "bookTestDot", false},
      {{.name = "bookTestDot", .generator = "nope"}, "white", true},
      {{.name = "booktestdot"}, "bookTestDot", false},
      {{.name = "bookTestALIAS"}, "bookTestDot", false},
      {{.name = "somethingElse"}, "white", false},
      {{.name = "anything", .generator = "BOOKTESTTWIN"}, "bookTestTwin", false},
      {{.name = "booktesttwin"}, "bookTestTwin", false},
      {{}, "white", false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected answer, so RecipeFor has to write the flag both for
    // true and for false; a flag left untouched fails the check.
    bool unknown = !c.unknown;
    EXPECT_EQ(RecipeFor(c.sprite, &unknown), c.recipe) << c.sprite.name << "/" << c.sprite.generator;
    EXPECT_EQ(unknown, c.unknown) << c.sprite.name;
  }
}

}  // namespace
}  // namespace tov
