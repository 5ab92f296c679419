// The game's sprites: every recipe draws something that fits its borders, icons keep their
// colours, and the scenes' sprite names find their recipes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <utility>

#include "assets/sprites/sprites.h"
#include "game/progress/booster_table.h"
#include "platform/render/sprite_recipes.h"

namespace tov {
namespace {

// Counts pixels with alpha above 40 of 255, so a faint haze or soft edge alone doesn't make a
// drawing count as visible.
int VisiblePixels(const RgbaImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += img.At(x, y).a > 40;
  return n;
}

class SpriteArtTest : public ::testing::Test {
 protected:
  // Runs once before the suite's first test. The registered recipes are shared by all tests here,
  // and a recipe added by one test is not taken out again.
  static void SetUpTestSuite() { sprites::RegisterAll(); }
};

TEST_F(SpriteArtTest, EveryRecipeDrawsSomethingThatFitsItsBorders) {
  for (const std::string& name : SpriteRecipeNames()) {
    auto art = DrawSpriteRecipe(name);
    ASSERT_TRUE(art) << name;
    const RgbaImage& img = art->image;
    ASSERT_FALSE(img.empty()) << name;
    // More than a twentieth of the area must show: a 100 by 100 image needs over 500 visible
    // pixels.
    EXPECT_GT(VisiblePixels(img), img.width() * img.height() / 20) << name;
    // Opposite borders together must be narrower than the image, or no middle would be left to
    // stretch.
    EXPECT_LT(art->border.x + art->border.z, static_cast<float>(img.width())) << name;
    EXPECT_LT(art->border.y + art->border.w, static_cast<float>(img.height())) << name;
  }
  EXPECT_FALSE(DrawSpriteRecipe("noSuchRecipe"));
}

TEST_F(SpriteArtTest, DrawingIsRepeatable) {
  for (const char* name : {"coin", "retry", "multiplierBar"})
    EXPECT_EQ(DrawSpriteRecipe(name)->image.bytes(), DrawSpriteRecipe(name)->image.bytes()) << name;
}

TEST_F(SpriteArtTest, ArtPaintedAheadOnWorkersIsTheArtPaintedInPlace) {
  std::map<std::string, std::vector<uint8_t>> plain;
  // The reference bytes are taken before any painting ahead starts, so they come from drawing in
  // place.
  for (const std::string& name : SpriteRecipeNames()) plain[name] = DrawSpriteRecipe(name)->image.bytes();
  // Atomic because the hook adds to it from the worker threads. The hook holds a reference to this
  // local, so the test waits for all three workers before it goes on.
  std::atomic<int> started{0};
  PaintSpriteRecipesAhead(3, [&] { ++started; });
  // Some asked for at once (likely before a worker reached them), the rest once painted.
  for (const char* name : {"wheel6", "coin", "panel"})
    EXPECT_EQ(DrawSpriteRecipe(name)->image.bytes(), plain[name]) << name;
  // The time limit turns a worker that never starts into a failed check instead of a test that
  // hangs.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (started < 3 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(started, 3) << "every worker ran its start hook";
  for (const auto& [name, bytes] : plain) EXPECT_EQ(DrawSpriteRecipe(name)->image.bytes(), bytes) << name;
  // Asks for the same recipe once more: art painted ahead must not be used up or altered by an
  // earlier request.
  EXPECT_EQ(DrawSpriteRecipe(SpriteRecipeNames().front())->image.bytes(), plain[SpriteRecipeNames().front()]) << "and again";

  // A recipe added later drops the art painted ahead: the book's new recipe draws.
  AddSpriteRecipe("aheadTestDot", [] { return SpriteArt{RgbaImage(3, 3, {1, 2, 3, 255}), {}}; });
  // The dot's colour is {1, 2, 3, 255}, so a green of 2 shows that the new recipe drew it.
  EXPECT_EQ(DrawSpriteRecipe("aheadTestDot")->image.At(1, 1).g, 2);
}

TEST_F(SpriteArtTest, IconsHaveTheirColoursAndClearCorners) {
  struct Case {
    const char* recipe;
    int dominant;  // 0 red, 1 green, 2 blue: the strongest channel at the centre
  };
  for (Case c : {Case{"coin", 0}, Case{"plus", 1}, Case{"tick", 1}, Case{"freeze", 2}, Case{"magnet", 0}}) {
    RgbaImage img = DrawSpriteRecipe(c.recipe)->image;
    // Samples a tenth of the height below the middle: for a 100 by 100 image that is the pixel
    // (50, 60).
    Rgba8 centre = img.At(img.width() / 2, img.height() / 2 + img.height() / 10);
    int ch[3] = {centre.r, centre.g, centre.b};
    for (int k = 0; k < 3; ++k) {
      if (k != c.dominant) {
        // A tie passes, so the named channel needs to be no weaker than the other two, not
        // strictly stronger.
        EXPECT_GE(ch[c.dominant], ch[k]) << c.recipe;
      }
    }
    EXPECT_EQ(img.At(0, 0).a, 0) << c.recipe;
    EXPECT_EQ(img.At(img.width() - 1, img.height() - 1).a, 0) << c.recipe;
  }
}

TEST_F(SpriteArtTest, PanelsAreNineSlicedAndIconsAreNot) {
  for (const char* name : {"roundRect", "panel", "button", "timerBg"}) EXPECT_TRUE(DrawSpriteRecipe(name)->sliced()) << name;
  for (const char* name : {"coin", "starFilled", "circle", "multiplierBar"}) EXPECT_FALSE(DrawSpriteRecipe(name)->sliced()) << name;
}

TEST_F(SpriteArtTest, EveryBoosterHasItsIcon) {
  // Goes through the game's own booster table, so a new row whose icon has no recipe fails here
  // without a change to the test.
  for (const BoosterRow& row : kBoosters) EXPECT_TRUE(DrawSpriteRecipe(row.icon)) << row.name << ": no recipe " << row.icon;
}

TEST_F(SpriteArtTest, TheScenesSpriteNamesFindTheirRecipes) {
  // Names the scenes give their sprites, with no generator.
  const std::pair<const char*, const char*> names[] = {
      {"starFilled", "starFilled"}, {"MusicOff", "musicOff"},           {"plusImg", "plus"},   {"rightImg", "tick"},
      {"planeImg", "badge"},        {"timmerBgFeeze", "timerBgFreeze"}, {"hind", "hint"},      {"freezTime", "freeze"},
      {"magnets", "magnet"},        {"star", "starFilled"},             {"somethingElse", "white"}};
  for (auto [name, recipe] : names) EXPECT_EQ(RecipeFor(Sprite{.name = name}), recipe) << name;
  // Starts false, so the true checked below can only have been set by RecipeFor.
  bool unknown = false;
  // The generator takes precedence over the name: coin is a valid recipe name, yet the unknown
  // generator gives white instead of falling back to it.
  EXPECT_EQ(RecipeFor(Sprite{.name = "coin", .generator = "nope"}, &unknown), "white");
  EXPECT_TRUE(unknown) << "a generator that names no recipe";
}

}  // namespace
}  // namespace tov
