/*
 * Keeps pixels in one tightly packed byte array, four bytes each, which the accessors index
 * directly and FlipRows reorders in place; the converters at the end map colours between floats
 * and bytes.
 */
#include "platform/render/image.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

namespace tov {

// A negative size becomes 0, which leaves the buffer empty and the fill loop idle.
RgbaImage::RgbaImage(int width, int height, Rgba8 fill) : width_(std::max(0, width)), height_(std::max(0, height)) {
  bytes_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  for (size_t i = 0; i < bytes_.size(); i += 4) {
    bytes_[i] = fill.r;
    bytes_[i + 1] = fill.g;
    bytes_[i + 2] = fill.b;
    bytes_[i + 3] = fill.a;
  }
}

Rgba8 RgbaImage::At(int x, int y) const {
  assert(x >= 0 && y >= 0 && x < width_ && y < height_);
  // With width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const uint8_t* p = &bytes_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void RgbaImage::Set(int x, int y, Rgba8 c) {
  assert(x >= 0 && y >= 0 && x < width_ && y < height_);
  uint8_t* p = &bytes_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

void RgbaImage::FlipRows() {
  const size_t row = static_cast<size_t>(width_) * 4;
  // The middle row of an odd height stays put; height 0 starts with bottom = -1, so nothing is
  // swapped.
  for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(bytes_.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(top)),
                     bytes_.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(top + 1)),
                     bytes_.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(bottom)));
}

namespace {
// Clamping first keeps the result within a byte; 0.5 gives 127.5, which rounds to 128.
uint8_t Channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Rgba8 ToRgba8(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// Dividing by 255 lets ToRgba8 recover the same bytes.
Color ToColor(Rgba8 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

}  // namespace tov
