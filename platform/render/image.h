#pragma once
// An RGBA image in memory: 8 bits per channel, straight (not premultiplied) alpha, rows
// from the top down, as PNG stores them. Sprites are drawn into these, and screenshots are
// read back into one.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace tov {

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba8&) const = default;
};

class RgbaImage {
 public:
  RgbaImage() = default;
  /// A `width` × `height` image filled with `fill` (transparent by default).
  RgbaImage(int width, int height, Rgba8 fill = {});

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  /// Row `y` = 0 is the top row.
  Rgba8 At(int x, int y) const;
  void Set(int x, int y, Rgba8 c);
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t>& bytes() { return bytes_; }
  /// Turns the rows upside down (GL reads the bottom row first).
  void FlipRows();

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> bytes_;
};

/// 0..1 colour to 8 bits per channel, rounded and clamped.
Rgba8 ToRgba8(Color c);
Color ToColor(Rgba8 c);

}  // namespace tov
