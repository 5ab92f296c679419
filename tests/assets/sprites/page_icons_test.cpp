// The browser page's install icons are the game's icon as its recipe draws it today, and
// the maskable one keeps everything a launcher's cut may remove opaque.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "assets/sprites/game_icon.h"
#include "platform/render/png_file.h"

namespace tov {
namespace {

const std::filesystem::path kPage = std::filesystem::path(TOVARIN_SOURCE_DIR) / "app/tovarin/page";

TEST(PageIconsTest, KeptIconsMatchTheRecipe) {
  for (const sprites::PageIcon& icon : sprites::kPageIcons) {
    std::string error;
    auto kept = ReadPng(kPage / icon.file, &error);
    ASSERT_TRUE(kept) << error;
    const RgbaImage drawn = icon.Draw();
    ASSERT_EQ(kept->width(), icon.size) << icon.file;
    ASSERT_EQ(kept->height(), icon.size) << icon.file;
    EXPECT_TRUE(kept->bytes() == drawn.bytes())
        << icon.file << " is not what the icon recipe draws; run build/bin/tovarin-page-icons app/tovarin/page";
  }
}

TEST(PageIconsTest, MaskableIconIsOpaqueToItsEdgesAndShowsTheIconInItsMiddle) {
  const RgbaImage img = sprites::DrawMaskableGameIcon(200);
  for (int i = 0; i < 200; ++i) {
    for (auto [x, y] : {std::pair{i, 0}, std::pair{i, 199}, std::pair{0, i}, std::pair{199, i}})
      ASSERT_EQ(img.At(x, y).a, 255) << x << "," << y;
  }
  // The twins in the match slot, 30 % below the centre, stand out from the backdrop there.
  const Rgba8 twin = img.At(66, 140), backdrop = img.At(3, 140);
  EXPECT_GT(std::abs(twin.r - backdrop.r) + std::abs(twin.g - backdrop.g) + std::abs(twin.b - backdrop.b), 120);
}

}  // namespace
}  // namespace tov
