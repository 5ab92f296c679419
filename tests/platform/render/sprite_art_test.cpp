// The sprites we draw ourselves, and which recipe a scene's sprite is drawn from.
#include <gtest/gtest.h>

#include <set>

#include "platform/render/atlas_packer.h"
#include "platform/render/sprite_art.h"

namespace tov {
namespace {

int VisiblePixels(const RgbaImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += img.At(x, y).a > 40;
  return n;
}

TEST(SpriteArtTest, EveryRecipeDrawsSomethingThatFitsItsBorders) {
  for (const std::string& name : SpriteRecipeNames()) {
    auto art = DrawSpriteRecipe(name);
    ASSERT_TRUE(art) << name;
    const RgbaImage& img = art->image;
    ASSERT_FALSE(img.empty()) << name;
    EXPECT_GT(VisiblePixels(img), img.width() * img.height() / 20) << name;
    EXPECT_LT(art->border.x + art->border.z, static_cast<float>(img.width())) << name;
    EXPECT_LT(art->border.y + art->border.w, static_cast<float>(img.height())) << name;
  }
  EXPECT_FALSE(DrawSpriteRecipe("noSuchRecipe"));
}

TEST(SpriteArtTest, DrawingIsRepeatable) {
  for (const char* name : {"coin", "retry", "multiplierBar"})
    EXPECT_EQ(DrawSpriteRecipe(name)->image.bytes(), DrawSpriteRecipe(name)->image.bytes()) << name;
}

TEST(SpriteArtTest, IconsHaveTheirColoursAndClearCorners) {
  struct Case {
    const char* recipe;
    int dominant;  // 0 red, 1 green, 2 blue: the strongest channel at the centre
  };
  for (Case c : {Case{"coin", 0}, Case{"plus", 1}, Case{"tick", 1}, Case{"freeze", 2}, Case{"magnet", 0}}) {
    RgbaImage img = DrawSpriteRecipe(c.recipe)->image;
    Rgba8 centre = img.At(img.width() / 2, img.height() / 2 + img.height() / 10);
    int ch[3] = {centre.r, centre.g, centre.b};
    for (int k = 0; k < 3; ++k) {
      if (k != c.dominant) {
        EXPECT_GE(ch[c.dominant], ch[k]) << c.recipe;
      }
    }
    EXPECT_EQ(img.At(0, 0).a, 0) << c.recipe;
    EXPECT_EQ(img.At(img.width() - 1, img.height() - 1).a, 0) << c.recipe;
  }
}

TEST(SpriteArtTest, PanelsAreNineSlicedAndIconsAreNot) {
  for (const char* name : {"roundRect", "panel", "button", "timerBg"}) EXPECT_TRUE(DrawSpriteRecipe(name)->sliced()) << name;
  for (const char* name : {"coin", "starFilled", "circle", "multiplierBar"}) EXPECT_FALSE(DrawSpriteRecipe(name)->sliced()) << name;
}

TEST(SpriteArtTest, SpritesFindTheirRecipe) {
  struct Case {
    Sprite sprite;
    const char* recipe;
    bool unknown;
  };
  const Case cases[] = {
      {{.name = "anything", .generator = "coin"}, "coin", false},
      {{.name = "coin", .generator = "nope"}, "white", true},
      {{.name = "starFilled"}, "starFilled", false},
      {{.name = "MusicOff"}, "musicOff", false},
      {{.name = "plusImg"}, "plus", false},
      {{.name = "rightImg"}, "tick", false},
      {{.name = "timmerBgFeeze"}, "timerBgFreeze", false},
      {{.name = "somethingElse"}, "white", false},
      {{}, "white", false},
  };
  for (const Case& c : cases) {
    bool unknown = !c.unknown;
    EXPECT_EQ(RecipeFor(c.sprite, &unknown), c.recipe) << c.sprite.name << "/" << c.sprite.generator;
    EXPECT_EQ(unknown, c.unknown) << c.sprite.name;
  }
}

TEST(ShelfPackerTest, RectanglesStayApartInsideTheAtlasUntilItIsFull) {
  ShelfPacker packer(256, 256, 2);
  std::vector<AtlasRect> placed;
  const int sizes[][2] = {{100, 40}, {30, 30}, {120, 40}, {60, 20}, {250, 60}, {10, 10}, {90, 38}};
  for (auto& s : sizes) {
    auto r = packer.Add(s[0], s[1]);
    ASSERT_TRUE(r) << s[0] << "x" << s[1];
    EXPECT_GE(r->x, 2);
    EXPECT_GE(r->y, 2);
    EXPECT_LE(r->x + r->width, 254);
    EXPECT_LE(r->y + r->height, 254);
    for (const AtlasRect& o : placed) {
      bool apart = r->x >= o.x + o.width + 2 || o.x >= r->x + r->width + 2 || r->y >= o.y + o.height + 2 ||
                   o.y >= r->y + r->height + 2;
      EXPECT_TRUE(apart) << s[0] << "x" << s[1];
    }
    placed.push_back(*r);
  }
  EXPECT_FALSE(packer.Add(300, 10));
  while (packer.Add(200, 50)) {
  }
  EXPECT_FALSE(packer.Add(200, 50));
  packer.Reset();
  EXPECT_EQ(packer.Usage(), 0.0f);
  EXPECT_TRUE(packer.Add(200, 50));
}

}  // namespace
}  // namespace tov
