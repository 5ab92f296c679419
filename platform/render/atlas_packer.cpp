/*
 * Packs rectangles one at a time into a fixed area with stb_rect_pack, keeping padding around each
 * and tracking how much of the height is used.
 */
#include "platform/render/atlas_packer.h"

#include <stb_rect_pack.h>

#include <algorithm>
#include <vector>

namespace tov {

// One node per column lets the skyline take any shape the packing needs.
struct AtlasPacker::Skyline {
  stbrp_context context{};
  std::vector<stbrp_node> nodes;
};

AtlasPacker::AtlasPacker(int width, int height, int padding)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), padding_(padding), skyline_(std::make_unique<Skyline>()) {
  Reset();
}

AtlasPacker::~AtlasPacker() = default;

std::optional<AtlasRect> AtlasPacker::Add(int width, int height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  // Padding goes on both sides: 10 by 6 with padding 2 reserves 14 by 10, and a spot at 0, 0
  // returns 2, 2 with the original size.
  const int w = width + 2 * padding_, h = height + 2 * padding_;
  if (w > width_ || h > height_) return std::nullopt;
  stbrp_rect r{};
  r.w = w;
  r.h = h;
  if (!stbrp_pack_rects(&skyline_->context, &r, 1) || !r.was_packed) return std::nullopt;
  top_ = std::max(top_, r.y + h);
  return AtlasRect{r.x + padding_, r.y + padding_, width, height};
}

void AtlasPacker::Reset() {
  skyline_->nodes.resize(static_cast<size_t>(width_));
  // The context keeps pointers into nodes, so nodes must not be resized without this call.
  stbrp_init_target(&skyline_->context, width_, height_, skyline_->nodes.data(), width_);
  top_ = 0;
}

float AtlasPacker::Usage() const { return static_cast<float>(top_) / static_cast<float>(height_); }

}  // namespace tov
