#include "platform/render/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/log.h"

namespace tov {
namespace {

// Larger claims in a header are damage rather than pictures; refusing them keeps a broken
// file from asking for gigabytes.
constexpr png_uint_32 kMaxSide = 16384;

std::string Size(const RgbaImage& image) { return std::to_string(image.width()) + " x " + std::to_string(image.height()); }

// libpng's simplified interface reports failures as text in the image record and never
// jumps out of our frames, so these stay plain functions.
bool Encode(const RgbaImage& image, std::vector<uint8_t>& out, std::string& why) {
  if (image.empty()) {
    why = "the image has no pixels";
    return false;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width());
  png.height = static_cast<png_uint_32>(image.height());
  png.format = PNG_FORMAT_RGBA;
  // Fewer filters and lighter compression: five times faster than libpng's default for
  // a 1080 x 1920 screenshot, for a file about a third larger (see the png bench).
  png.flags = PNG_IMAGE_FLAG_FAST;
  // The bound on the compressed size lets one pass write straight into the buffer.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
  out.resize(size);
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.bytes().data(), 0, nullptr)) {
    why = png.message;
    out.clear();
    return false;
  }
  out.resize(size);
  return true;
}

bool Decode(const uint8_t* data, size_t size, RgbaImage& out, std::string& why) {
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
    why = "not a PNG file";
    return false;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data, size)) {
    why = png.message;
    return false;
  }
  if (png.width > kMaxSide || png.height > kMaxSide) {
    why = std::to_string(png.width) + " x " + std::to_string(png.height) + " pixels is larger than " +
          std::to_string(kMaxSide) + " on a side";
    png_image_free(&png);
    return false;
  }
  // Any colour type, depth and interlacing comes out as 8-bit straight RGBA; 16-bit
  // channels are taken as the same sRGB curve as 8-bit ones (libpng's default is linear).
  png.format = PNG_FORMAT_RGBA;
  png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  RgbaImage image(static_cast<int>(png.width), static_cast<int>(png.height));
  if (!png_image_finish_read(&png, nullptr, image.bytes().data(), 0, nullptr)) {
    why = png.message;
    return false;
  }
  out = std::move(image);
  return true;
}

// The whole file, or nullopt with `why` set.
std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& file, std::string& why) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every failure is one tagged line in the log, and the same line for the caller.
void Failed(const std::string& line, std::string* error) {
  Log::Write(line);
  if (error) *error = line;
}

}  // namespace

std::vector<uint8_t> EncodePng(const RgbaImage& image, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string why;
  if (!Encode(image, bytes, why)) Failed("png: cannot encode a " + Size(image) + " image: " + why, error);
  return bytes;
}

std::optional<RgbaImage> DecodePng(const std::vector<uint8_t>& bytes, std::string* error) {
  RgbaImage image;
  std::string why;
  if (!Decode(bytes.data(), bytes.size(), image, why)) {
    Failed("png: cannot decode: " + why, error);
    return std::nullopt;
  }
  return image;
}

bool WritePng(const std::filesystem::path& file, const RgbaImage& image, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string why;
  if (Encode(image, bytes, why)) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (out) out.close();
    if (out) return true;
    why = std::strerror(errno);
    // No half-written picture left behind (but never a device someone named).
    std::error_code ignored;
    if (std::filesystem::is_regular_file(file, ignored)) std::filesystem::remove(file, ignored);
  }
  Failed("png: cannot write " + file.string() + ": " + why, error);
  return false;
}

std::optional<RgbaImage> ReadPng(const std::filesystem::path& file, std::string* error) {
  RgbaImage image;
  std::string why;
  std::optional<std::vector<uint8_t>> bytes = ReadBytes(file, why);
  if (bytes && Decode(bytes->data(), bytes->size(), image, why)) return image;
  Failed("png: cannot read " + file.string() + ": " + why, error);
  return std::nullopt;
}

}  // namespace tov
