// Our PNG files: what is written reads back exactly, flat pictures shrink, PNGs of other
// kinds read as RGBA, and every failure is a result and one log line, never a crash.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/core/log.h"
#include "platform/render/png_file.h"
#include "support/temp_dir.h"

namespace tov {
namespace {

RgbaImage Pattern(int w, int h, bool noisy) {
  RgbaImage img(w, h);
  // A fixed start value makes the noise the same on each run, so a failing size can be reproduced.
  // Unsigned arithmetic wraps by definition.
  uint32_t s = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      s = s * 1664525u + 1013904223u;
      // Takes the top byte because the low bits of such a generator repeat after very few steps.
      auto n = static_cast<uint8_t>(s >> 24);
      // The noisy picture varies in all four channels, alpha included. The flat one is two opaque
      // halves split at w / 2; at a width of 1 the left half is empty.
      img.Set(x, y, noisy ? Rgba8{n, static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(n ^ 0x5A)}
                          : Rgba8{static_cast<uint8_t>(x < w / 2 ? 200 : 30), 120, 40, 255});
    }
  return img;
}

// The log lines that name the PNG codec.
std::vector<std::string> PngLines() {
  std::vector<std::string> out;
  for (const std::string& line : Log::Lines())
    if (line.rfind("png: ", 0) == 0) out.push_back(line);
  return out;
}

TEST(PngFileTest, ImagesReadBackExactly) {
  struct Case {
    int w, h;
    bool noisy;
  };
  // The sizes run from a single pixel to odd and tall shapes, with both kinds of content. The flat
  // 300 x 200 picture holds 240000 bytes, so long repeats are covered as well as data that hardly
  // compresses.
  for (Case c : {Case{1, 1, true}, Case{3, 2, true}, Case{64, 48, true}, Case{300, 200, false}, Case{17, 301, true}}) {
    RgbaImage img = Pattern(c.w, c.h, c.noisy);
    std::string error;
    auto back = DecodePng(EncodePng(img), &error);
    ASSERT_TRUE(back) << c.w << "x" << c.h << ": " << error;
    // Size is compared apart from the bytes, since 3 x 2 and 2 x 3 images have equally long data.
    EXPECT_EQ(back->width(), c.w);
    EXPECT_EQ(back->height(), c.h);
    EXPECT_EQ(back->bytes(), img.bytes()) << c.w << "x" << c.h;
  }
}

TEST(PngFileTest, FlatPicturesCompressWell) {
  RgbaImage img = Pattern(720, 400, false);
  // 720 x 400 pixels at four bytes each are 1152000 bytes, so the file has to stay under 23040.
  EXPECT_LT(EncodePng(img).size(), img.bytes().size() / 50);
}

TEST(PngFileTest, PngsOfOtherKindsReadAsRgba) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    // The expected pixels from left to right; every picture in the table is a single row.
    std::vector<Rgba8> pixels;
  };
  // Written by a script with zlib, not by our writer: grey, a palette with one
  // half-transparent entry, and 16 bits per channel (which keep their high byte).
  std::vector<Case> cases = {
      {"grey",
       {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0xD1, 0x49, 0x20, 0x56, 0x00,
        0x00, 0x00, 0x0B, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0x60, 0x38, 0x01, 0x00, 0x00, 0xCB, 0x00,
        0xC9, 0xFA, 0x6C, 0xB4, 0x8B, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82},
       {{0, 0, 0, 255}, {200, 200, 200, 255}}},
      {"palette",
       {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
        0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x03, 0x00, 0x00, 0x00, 0xC3, 0xFC, 0x8F, 0xB8, 0x00, 0x00, 0x00, 0x06, 0x50,
        0x4C, 0x54, 0x45, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x6C, 0xA1, 0xFD, 0x8E, 0x00, 0x00, 0x00, 0x01, 0x74, 0x52,
        0x4E, 0x53, 0x80, 0xAD, 0x5E, 0x5B, 0x46, 0x00, 0x00, 0x00, 0x0B, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0x60,
        0x60, 0x04, 0x00, 0x00, 0x04, 0x00, 0x02, 0x2C, 0xDE, 0x48, 0xAD, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44,
        0xAE, 0x42, 0x60, 0x82},
       {{255, 0, 0, 128}, {0, 0, 255, 255}}},
      {"16 bits",
       {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x10, 0x02, 0x00, 0x00, 0x00, 0xC0, 0xE7, 0x8F, 0x9D, 0x00, 0x00, 0x00,
        0x0F, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0x10, 0x32, 0x59, 0x7D, 0xF6, 0xFF, 0x7F, 0x00, 0x09, 0x87,
        0x03, 0xBD, 0x5C, 0x77, 0xCB, 0x42, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82},
       {{0x12, 0xAB, 0xFF, 255}}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto img = DecodePng(c.bytes, &error);
    ASSERT_TRUE(img) << c.what << ": " << error;
    // Guards the loop below: the expected list is indexed by x, so a decoded image with more
    // pixels than expected would read past its end.
    ASSERT_EQ(img->width() * img->height(), static_cast<int>(c.pixels.size())) << c.what;
    for (int x = 0; x < img->width(); ++x) EXPECT_EQ(img->At(x, 0), c.pixels[static_cast<size_t>(x)]) << c.what << " pixel " << x;
  }
}

// Where the first chunk of `type` starts in a PNG stream.
size_t ChunkAt(const std::vector<uint8_t>& png, const std::string& type) {
  // Starts after the 8-byte signature. The condition makes sure that a chunk's length and type, 8
  // bytes together, can be read before they are used.
  for (size_t at = 8; at + 8 <= png.size();) {
    // Chunk lengths are stored with the highest byte first. Widening each byte before the shift
    // keeps a high bit from landing in the sign of an int.
    size_t len = (size_t{png[at]} << 24) | (size_t{png[at + 1]} << 16) | (size_t{png[at + 2]} << 8) | png[at + 3];
    if (std::string(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8) == type) return at;
    // The length counts only the data, so the step adds 12 for the length field, the type and the
    // checksum.
    at += 12 + len;
  }
  // A missing chunk gives the size of the stream, which is not a valid position. Callers have to
  // check before they index with it.
  return png.size();
}

TEST(PngFileTest, DamagedFilesAreRefusedWithOneLineNamingTheFault) {
  std::vector<uint8_t> good = EncodePng(Pattern(8, 8, true));
  const size_t idat = ChunkAt(good, "IDAT"), iend = ChunkAt(good, "IEND");
  // Confirms the order and also that IDAT was found at all, because the not-found value could not
  // be less than IEND's position. The write into the copy below depends on it.
  ASSERT_LT(idat, iend);
  std::vector<uint8_t> flipped = good;
  // The chunk's data begins 8 bytes in, so offset 10 is its third byte and the length and type
  // stay intact.
  flipped[idat + 10] ^= 0xFF;  // inside the pixel data: the chunk's checksum no longer holds
  // A sound file that claims 20000 x 20000 pixels.
  std::vector<uint8_t> huge = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
                               0x44, 0x52, 0x00, 0x00, 0x4E, 0x20, 0x00, 0x00, 0x4E, 0x20, 0x08, 0x06, 0x00, 0x00,
                               0x00, 0xE3, 0x70, 0x46, 0x39, 0x00, 0x00, 0x00, 0x0B, 0x49, 0x44, 0x41, 0x54, 0x78,
                               0x9C, 0x63, 0x60, 0x00, 0x02, 0x00, 0x00, 0x05, 0x00, 0x01, 0x7A, 0x5E, 0xAB, 0x3F,
                               0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    // A part of the message, not the whole, so the wording around it may vary.
    const char* reason;
  };
  // The signature takes 8 bytes and the header chunk 25, so the first 33 bytes end exactly after a
  // complete header. Cutting at 20 bytes into IDAT keeps its length and type plus 12 bytes of
  // data, so the length promises more than is there. The huge picture would need 1.6 billion bytes
  // as RGBA although its file is tiny, which is why the sides are limited.
  std::vector<Case> cases = {{"empty", {}, "not a PNG"},
                             {"text", {'h', 'e', 'l', 'l', 'o', '!', '!', '!', '!'}, "not a PNG"},
                             {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 33), "end of data"},
                             {"pixel data cut short", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(idat) + 20), "end of data"},
                             {"bit flip", flipped, "IDAT"},
                             {"huge header", huge, "20000 x 20000 pixels is larger than 16384"}};
  for (const Case& c : cases) {
    // Makes the log hold only what this case writes, so the comparison below can demand exactly
    // one line.
    Log::Clear();
    std::string error;
    EXPECT_FALSE(DecodePng(c.bytes, &error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    // The caller's message and the logged line must be the same text. A second line, or none,
    // fails as well.
    EXPECT_EQ(PngLines(), std::vector<std::string>{error}) << c.what;
  }
}

TEST(PngFileTest, FilesAreWrittenAndReadOrTheErrorNamesTheFile) {
  testing::TempDir dir;
  RgbaImage img = Pattern(20, 10, true);
  // The error argument may be left out, here and in the read that follows.
  ASSERT_TRUE(WritePng(dir / "shot.png", img));
  auto back = ReadPng(dir / "shot.png");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->bytes(), img.bytes());

  std::vector<uint8_t> cut = EncodePng(img);
  // Half of the stream keeps the signature but loses the end, so the file exists and opens, and
  // the failure comes from decoding.
  cut.resize(cut.size() / 2);
  {
    // The inner scope closes the stream, which flushes the bytes to disk before the file is read
    // back.
    std::ofstream out(dir / "cut.png", std::ios::binary);
    out.write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
  }
  struct Case {
    const char* what;
    // Brings writing and reading, which return different types, to one signature: true on success,
    // with the message in the given string.
    std::function<bool(std::string*)> run;
    // The start the message must have. The last case stops after the path and leaves the decoder's
    // reason open.
    std::string named;
  };
  // The missing folder is not created on the way; the write simply fails. An empty image is
  // refused with its own reason, not a system error.
  std::vector<Case> cases = {
      {"write into a missing folder", [&](std::string* e) { return WritePng(dir / "missing" / "shot.png", img, e); },
       "png: cannot write " + (dir / "missing" / "shot.png").string() + ": No such file or directory"},
      {"write an empty image", [&](std::string* e) { return WritePng(dir / "empty.png", RgbaImage(), e); },
       "png: cannot write " + (dir / "empty.png").string() + ": the image has no pixels"},
      {"read a missing file", [&](std::string* e) { return ReadPng(dir / "nothing.png", e).has_value(); },
       "png: cannot read " + (dir / "nothing.png").string() + ": No such file or directory"},
      {"read a file cut short", [&](std::string* e) { return ReadPng(dir / "cut.png", e).has_value(); },
       "png: cannot read " + (dir / "cut.png").string() + ": "},
  };
  for (const Case& c : cases) {
    Log::Clear();
    std::string error;
    EXPECT_FALSE(c.run(&error)) << c.what;
    // Compares only as many characters as the expected start has. A shorter message yields a
    // shorter piece and fails.
    EXPECT_EQ(error.substr(0, c.named.size()), c.named) << c.what;
    EXPECT_EQ(PngLines(), std::vector<std::string>{error}) << c.what;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "empty.png")) << "no file is left for a picture that was not written";
  EXPECT_TRUE(EncodePng(RgbaImage()).empty());
}

TEST(ImageTest, FlipRowsTurnsTheImageUpsideDown) {
  RgbaImage img(2, 3);
  // Marks column 1 with its row number. After the flip the rows read 2, 1, 0, so the middle row of
  // an odd height stays where it was.
  for (int y = 0; y < 3; ++y) img.Set(1, y, {static_cast<uint8_t>(y), 0, 0, 255});
  img.FlipRows();
  for (int y = 0; y < 3; ++y) EXPECT_EQ(img.At(1, y).r, 2 - y);
}

}  // namespace
}  // namespace tov
