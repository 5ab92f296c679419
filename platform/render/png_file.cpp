#include "platform/render/png_file.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/render/deflate.h"

namespace tov {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

uint32_t Get32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) | (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32(out, Crc32(&out[start], out.size() - start));
}

uint8_t Paeth(int a, int b, int c) {
  int p = a + b - c;
  int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

// The filtered byte of filter `type` for raw byte `x` with neighbours left `a`, up `b`,
// up-left `c`.
uint8_t Filter(int type, uint8_t x, uint8_t a, uint8_t b, uint8_t c) {
  switch (type) {
    case 1: return static_cast<uint8_t>(x - a);
    case 2: return static_cast<uint8_t>(x - b);
    case 3: return static_cast<uint8_t>(x - ((a + b) >> 1));
    case 4: return static_cast<uint8_t>(x - Paeth(a, b, c));
    default: return x;
  }
}

uint8_t Unfilter(int type, uint8_t f, uint8_t a, uint8_t b, uint8_t c) {
  switch (type) {
    case 1: return static_cast<uint8_t>(f + a);
    case 2: return static_cast<uint8_t>(f + b);
    case 3: return static_cast<uint8_t>(f + ((a + b) >> 1));
    case 4: return static_cast<uint8_t>(f + Paeth(a, b, c));
    default: return f;
  }
}

// Each row with the filter whose output has the smallest sum of magnitudes, the usual
// heuristic; it keeps flat areas as long runs of zeros for the compressor.
std::vector<uint8_t> FilterRows(const RgbaImage& image) {
  const size_t stride = static_cast<size_t>(image.width()) * 4;
  const std::vector<uint8_t>& px = image.bytes();
  std::vector<uint8_t> out;
  out.reserve((stride + 1) * static_cast<size_t>(image.height()));
  std::vector<uint8_t> zero(stride, 0), best(stride), trial(stride);
  for (int y = 0; y < image.height(); ++y) {
    const uint8_t* row = &px[stride * static_cast<size_t>(y)];
    const uint8_t* up = y > 0 ? row - stride : zero.data();
    long bestScore = -1;
    int bestType = 0;
    for (int type = 0; type <= 4; ++type) {
      long score = 0;
      for (size_t i = 0; i < stride; ++i) {
        uint8_t a = i >= 4 ? row[i - 4] : 0, c = i >= 4 ? up[i - 4] : 0;
        trial[i] = Filter(type, row[i], a, up[i], c);
        score += trial[i] < 128 ? trial[i] : 256 - trial[i];
      }
      if (bestScore < 0 || score < bestScore) bestScore = score, bestType = type, best.swap(trial);
    }
    out.push_back(static_cast<uint8_t>(bestType));
    out.insert(out.end(), best.begin(), best.end());
  }
  return out;
}

bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}

}  // namespace

std::vector<uint8_t> EncodePng(const RgbaImage& image) {
  std::vector<uint8_t> out(std::begin(kSignature), std::end(kSignature));
  std::vector<uint8_t> header;
  Put32(header, static_cast<uint32_t>(image.width()));
  Put32(header, static_cast<uint32_t>(image.height()));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filter set 0, no interlace
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", ZlibCompress(FilterRows(image)));
  PutChunk(out, "IEND", {});
  return out;
}

std::optional<RgbaImage> DecodePng(const std::vector<uint8_t>& bytes, std::string* error) {
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
    Fail(error, "not a PNG file");
    return std::nullopt;
  }
  int width = 0, height = 0, channels = 0;
  std::vector<uint8_t> idat;
  bool ended = false;
  for (size_t at = 8; at + 12 <= bytes.size() && !ended;) {
    uint32_t len = Get32(&bytes[at]);
    if (at + 12 + len > bytes.size()) break;
    std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
    const uint8_t* data = &bytes[at + 8];
    if (Crc32(&bytes[at + 4], len + 4) != Get32(data + len)) {
      Fail(error, "chunk " + type + ": checksum mismatch");
      return std::nullopt;
    }
    if (type == "IHDR" && len == 13) {
      width = static_cast<int>(Get32(data));
      height = static_cast<int>(Get32(data + 4));
      channels = data[9] == 6 ? 4 : data[9] == 2 ? 3 : 0;
      if (data[8] != 8 || channels == 0 || data[12] != 0 || width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Fail(error, "IHDR: only 8-bit RGB or RGBA images without interlacing are read");
        return std::nullopt;
      }
    } else if (type == "IDAT") {
      idat.insert(idat.end(), data, data + len);
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + len;
  }
  if (!ended || width == 0) {
    Fail(error, width == 0 ? "missing IHDR" : "missing IEND (file cut short)");
    return std::nullopt;
  }
  std::string inflateError;
  auto raw = ZlibDecompress(idat, &inflateError);
  const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(channels);
  if (!raw || raw->size() != (stride + 1) * static_cast<size_t>(height)) {
    Fail(error, "IDAT: " + (raw ? std::string("wrong amount of pixel data") : inflateError));
    return std::nullopt;
  }
  RgbaImage image(width, height);
  std::vector<uint8_t> prev(stride, 0), cur(stride);
  const size_t bpp = static_cast<size_t>(channels);
  for (int y = 0; y < height; ++y) {
    const uint8_t* line = &(*raw)[(stride + 1) * static_cast<size_t>(y)];
    int type = line[0];
    if (type > 4) {
      Fail(error, "IDAT: row " + std::to_string(y) + " has an unknown filter");
      return std::nullopt;
    }
    for (size_t i = 0; i < stride; ++i) {
      uint8_t a = i >= bpp ? cur[i - bpp] : 0, c = i >= bpp ? prev[i - bpp] : 0;
      cur[i] = Unfilter(type, line[1 + i], a, prev[i], c);
    }
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &cur[static_cast<size_t>(x) * bpp];
      image.Set(x, y, {p[0], p[1], p[2], channels == 4 ? p[3] : uint8_t{255}});
    }
    prev.swap(cur);
  }
  return image;
}

bool WritePng(const std::filesystem::path& file, const RgbaImage& image, std::string* error) {
  std::vector<uint8_t> bytes = EncodePng(image);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) return Fail(error, "png: cannot write " + file.string());
  return true;
}

std::optional<RgbaImage> ReadPng(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Fail(error, "png: cannot open " + file.string());
    return std::nullopt;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string why;
  auto image = DecodePng(bytes, &why);
  if (!image) Fail(error, "png: " + file.string() + ": " + why);
  return image;
}

}  // namespace tov
