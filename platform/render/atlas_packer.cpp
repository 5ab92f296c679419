#include "platform/render/atlas_packer.h"

namespace tov {

ShelfPacker::ShelfPacker(int width, int height, int padding) : width_(width), height_(height), padding_(padding) {}

std::optional<AtlasRect> ShelfPacker::Add(int width, int height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  const int w = width + 2 * padding_, h = height + 2 * padding_;
  if (w > width_ || h > height_) return std::nullopt;
  // The lowest shelf it fits on, wasting at most a third of the shelf's height.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_)
    if (s.height >= h && s.height * 2 <= h * 3 && s.used + w <= width_ && (!best || s.height < best->height)) best = &s;
  if (!best) {
    if (nextY_ + h > height_) return std::nullopt;
    shelves_.push_back({nextY_, h, 0});
    nextY_ += h;
    best = &shelves_.back();
  }
  AtlasRect r{best->used + padding_, best->y + padding_, width, height};
  best->used += w;
  return r;
}

void ShelfPacker::Reset() {
  shelves_.clear();
  nextY_ = 0;
}

float ShelfPacker::Usage() const { return height_ > 0 ? static_cast<float>(nextY_) / static_cast<float>(height_) : 1.0f; }

}  // namespace tov
