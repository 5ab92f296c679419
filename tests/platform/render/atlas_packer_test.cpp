// The atlas packer: rectangles stay apart and inside, a full atlas refuses more until it
// is reset, and the room beside a tall picture is used rather than wasted.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/render/atlas_packer.h"

namespace tov {
namespace {

bool Apart(const AtlasRect& a, const AtlasRect& b, int gap) {
  return a.x >= b.x + b.width + gap || b.x >= a.x + a.width + gap || a.y >= b.y + b.height + gap || b.y >= a.y + a.height + gap;
}

TEST(AtlasPackerTest, RectanglesStayApartInsideTheAtlasUntilItIsFull) {
  AtlasPacker packer(256, 256, 2);
  std::vector<AtlasRect> placed;
  const int sizes[][2] = {{100, 40}, {30, 30}, {120, 40}, {60, 20}, {250, 60}, {10, 10}, {90, 38}};
  for (auto& s : sizes) {
    auto r = packer.Add(s[0], s[1]);
    ASSERT_TRUE(r) << s[0] << "x" << s[1];
    EXPECT_EQ(r->width, s[0]);
    EXPECT_EQ(r->height, s[1]);
    EXPECT_GE(r->x, 2);
    EXPECT_GE(r->y, 2);
    EXPECT_LE(r->x + r->width, 254);
    EXPECT_LE(r->y + r->height, 254);
    for (const AtlasRect& o : placed) EXPECT_TRUE(Apart(*r, o, 4)) << s[0] << "x" << s[1];
    placed.push_back(*r);
  }
  EXPECT_GT(packer.Usage(), 0.0f);
  for (auto [w, h] : {std::pair{300, 10}, std::pair{253, 10}, std::pair{0, 10}, std::pair{10, -1}})
    EXPECT_FALSE(packer.Add(w, h)) << w << "x" << h;
  while (packer.Add(200, 50)) {
  }
  EXPECT_FALSE(packer.Add(200, 50));
  packer.Reset();
  EXPECT_EQ(packer.Usage(), 0.0f);
  EXPECT_TRUE(packer.Add(200, 50));
}

TEST(AtlasPackerTest, SmallPicturesFillTheRoomBesideATallOne) {
  // A tall icon first, then many text-line-sized blocks: rows as high as the icon would
  // leave most of the atlas empty and refuse the blocks long before it is full.
  AtlasPacker packer(256, 256, 0);
  std::optional<AtlasRect> tall = packer.Add(64, 240);
  ASSERT_TRUE(tall);
  std::vector<AtlasRect> placed = {*tall};
  for (int i = 0; i < 88; ++i) {
    auto r = packer.Add(32, 16);
    ASSERT_TRUE(r) << "block " << i;
    for (const AtlasRect& o : placed) ASSERT_TRUE(Apart(*r, o, 0)) << "block " << i;
    placed.push_back(*r);
  }
}

}  // namespace
}  // namespace tov
