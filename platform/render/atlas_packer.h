#pragma once
// Places rectangles in a texture atlas, shelf by shelf (rows of the height of their first
// entry). Good enough for sprites and text lines, which come in few heights.
#include <optional>
#include <vector>

namespace tov {

struct AtlasRect {
  int x = 0, y = 0, width = 0, height = 0;
};

class ShelfPacker {
 public:
  /// `padding` pixels are kept free around every rectangle, so filtering never reads a
  /// neighbour.
  ShelfPacker(int width, int height, int padding = 2);

  /// A free place for a `width` × `height` rectangle, or nullopt when it does not fit.
  std::optional<AtlasRect> Add(int width, int height);
  /// Forgets every rectangle.
  void Reset();
  /// Fraction of the atlas height taken by shelves (0..1).
  float Usage() const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  struct Shelf {
    int y = 0, height = 0, used = 0;
  };
  int width_, height_, padding_;
  int nextY_ = 0;
  std::vector<Shelf> shelves_;
};

}  // namespace tov
