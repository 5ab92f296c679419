// Our PNG files: what is written reads back exactly, flat pictures shrink, and damaged
// files are refused with a reason.
#include <gtest/gtest.h>

#include "platform/render/deflate.h"
#include "platform/render/png_file.h"
#include "support/temp_dir.h"

namespace tov {
namespace {

RgbaImage Pattern(int w, int h, bool noisy) {
  RgbaImage img(w, h);
  uint32_t s = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      s = s * 1664525u + 1013904223u;
      auto n = static_cast<uint8_t>(s >> 24);
      img.Set(x, y, noisy ? Rgba8{n, static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(n ^ 0x5A)}
                          : Rgba8{static_cast<uint8_t>(x < w / 2 ? 200 : 30), 120, 40, 255});
    }
  return img;
}

TEST(PngFileTest, ImagesReadBackExactly) {
  struct Case {
    int w, h;
    bool noisy;
  };
  for (Case c : {Case{1, 1, true}, Case{3, 2, true}, Case{64, 48, true}, Case{300, 200, false}, Case{17, 301, true}}) {
    RgbaImage img = Pattern(c.w, c.h, c.noisy);
    std::string error;
    auto back = DecodePng(EncodePng(img), &error);
    ASSERT_TRUE(back) << c.w << "x" << c.h << ": " << error;
    EXPECT_EQ(back->width(), c.w);
    EXPECT_EQ(back->height(), c.h);
    EXPECT_EQ(back->bytes(), img.bytes()) << c.w << "x" << c.h;
  }
}

TEST(PngFileTest, FlatPicturesCompressWell) {
  RgbaImage img = Pattern(720, 400, false);
  EXPECT_LT(EncodePng(img).size(), img.bytes().size() / 50);
}

TEST(PngFileTest, DamagedFilesAreRefusedWithAReason) {
  std::vector<uint8_t> good = EncodePng(Pattern(8, 8, true));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  std::vector<uint8_t> cut(good.begin(), good.end() - 12);
  std::vector<uint8_t> flipped = good;
  flipped[40] ^= 0xFF;  // inside the pixel data: its chunk checksum no longer holds
  std::vector<Case> cases = {{"empty", {}, "not a PNG"},
                             {"text", {'h', 'e', 'l', 'l', 'o', '!', '!', '!', '!'}, "not a PNG"},
                             {"cut short", cut, "IEND"},
                             {"bit flip", flipped, "checksum"}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodePng(c.bytes, &error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

TEST(PngFileTest, ZlibStreamsOfOtherEncodersWithStoredBlocksDecode) {
  // "hello" in one stored block, as zlib writes it at level 0.
  std::vector<uint8_t> stream = {0x78, 0x01, 0x01, 0x05, 0x00, 0xFA, 0xFF, 'h', 'e', 'l', 'l', 'o', 0x06, 0x2C, 0x02, 0x15};
  auto out = ZlibDecompress(stream);
  ASSERT_TRUE(out);
  EXPECT_EQ(std::string(out->begin(), out->end()), "hello");
  stream[12] ^= 1;
  std::string error;
  EXPECT_FALSE(ZlibDecompress(stream, &error));
  EXPECT_EQ(error, "checksum mismatch");
}

TEST(PngFileTest, FilesAreWrittenAndReadOrTheErrorNamesTheFile) {
  testing::TempDir dir;
  RgbaImage img = Pattern(20, 10, true);
  ASSERT_TRUE(WritePng(dir / "shot.png", img));
  auto back = ReadPng(dir / "shot.png");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->bytes(), img.bytes());

  std::string error;
  EXPECT_FALSE(WritePng(dir / "missing" / "shot.png", img, &error));
  EXPECT_NE(error.find("missing/shot.png"), std::string::npos) << error;
  EXPECT_FALSE(ReadPng(dir / "nothing.png", &error));
  EXPECT_NE(error.find("nothing.png"), std::string::npos) << error;
}

TEST(ImageTest, FlipRowsTurnsTheImageUpsideDown) {
  RgbaImage img(2, 3);
  for (int y = 0; y < 3; ++y) img.Set(1, y, {static_cast<uint8_t>(y), 0, 0, 255});
  img.FlipRows();
  for (int y = 0; y < 3; ++y) EXPECT_EQ(img.At(1, y).r, 2 - y);
}

}  // namespace
}  // namespace tov
