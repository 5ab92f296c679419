#pragma once
// Places rectangles in a texture atlas one at a time, as pictures are first drawn, with
// stb_rect_pack's skyline packer (bottom-left rule): icons and text blocks come in many
// heights, and a skyline uses the room beside a tall picture that rows of shelves waste.
#include <memory>
#include <optional>

namespace tov {

struct AtlasRect {
  int x = 0, y = 0, width = 0, height = 0;
};

class AtlasPacker {
 public:
  /// `padding` pixels are kept free around every rectangle, so filtering never reads a
  /// neighbour.
  AtlasPacker(int width, int height, int padding = 2);
  ~AtlasPacker();

  /// A free place for a `width` × `height` rectangle, or nullopt when it does not fit.
  std::optional<AtlasRect> Add(int width, int height);
  /// Forgets every rectangle.
  void Reset();
  /// Fraction of the atlas height below the highest placed rectangle (0..1).
  float Usage() const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  struct Skyline;  // stb's state, kept out of this header
  int width_, height_, padding_;
  int top_ = 0;
  std::unique_ptr<Skyline> skyline_;
};

}  // namespace tov
