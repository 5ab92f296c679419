/*
 * Turns the interface's graphics into textured triangles in screen coordinates, with y pointing
 * up. BuildUiGeometry clears the output, then works out each graphic's tint and placement and
 * passes it to EmitImage or EmitText, which write through QuadWriter; neighbouring quads that
 * share a texture end up in one draw. AppendNotice adds a band of text on top of what is already
 * there, so it has to run after the build. UiPressTracker follows the pointer from frame to frame
 * to decide which button looks pressed.
 */
#include "platform/render/ui_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_module.h"

namespace tov {
namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The button whose looks an element takes: the nearest enabled one on it or above it.
const Button* GoverningButton(const GameObject* obj) {
  // A disabled button does not end the search; an enabled one further up can still govern the
  // element.
  for (const GameObject* o = obj; o; o = o->parent())
    if (const Button* b = o->GetComponent<Button>(); b && b->isActiveAndEnabled()) return b;
  return nullptr;
}

// Local corner → screen, with the pressed button's shrink about its centre.
struct Placement {
  Mat4 world;
  bool shrink = false;
  // In screen units, unlike the corners given to ToScreen, because the shrink is applied after the
  // world transform.
  Vec2 centre{};
  float scale = 1.0f;

  Vec2 ToScreen(Vec2 local) const {
    Vec3 p = world.TransformPoint({local.x, local.y, 0.0f});
    Vec2 s{p.x, p.y};
    // With centre 100 and scale 0.9, a point at 150 moves to 145.
    return shrink ? centre + (s - centre) * scale : s;
  }
};

class QuadWriter {
 public:
  explicit QuadWriter(UiGeometry& out) : out_(out) {}

  // A quad from local corners lo..hi with texture coordinates uvLo (at lo) .. uvHi (at hi).
  void Quad(const Placement& at, uint32_t texture, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Color color) {
    // Empty or inverted quads leave before a draw is opened, so every draw that is opened gets
    // indices.
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    // Only the last draw can be extended, which preserves painting order: textures A, A, B, A make
    // three draws, not two.
    if (out_.draws.empty() || out_.draws.back().texture != texture)
      out_.draws.push_back({texture, static_cast<uint32_t>(out_.indices.size()), 0});
    // Indices count from the start of the shared vertex array, not of the draw: the second quad
    // has base 4 and writes 4, 5, 6, 4, 6, 7.
    auto base = static_cast<uint32_t>(out_.vertices.size());
    const Vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    const Vec2 uvs[4] = {uvLo, {uvHi.x, uvLo.y}, uvHi, {uvLo.x, uvHi.y}};
    for (int i = 0; i < 4; ++i) {
      Vec2 s = at.ToScreen(corners[i]);
      out_.vertices.push_back({s.x, s.y, uvs[i].x, uvs[i].y, color});
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) out_.indices.push_back(base + i);
    out_.draws.back().indexCount += 6;
  }

  // The same, cut off right of `clipX` (local units), the texture cut with it.
  void ClippedQuad(const Placement& at, uint32_t texture, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Color color, float clipX) {
    if (lo.x >= clipX) return;
    if (hi.x > clipX) {
      // Here lo.x < clipX < hi.x, so the divisor is positive. A quad from 0 to 100 clipped at 25
      // keeps the first quarter of its texture width instead of squeezing all of it in.
      float t = (clipX - lo.x) / (hi.x - lo.x);
      uvHi.x = uvLo.x + (uvHi.x - uvLo.x) * t;
      hi.x = clipX;
    }
    Quad(at, texture, lo, hi, uvLo, uvHi, color);
  }

 private:
  UiGeometry& out_;
};

// Nine cells (or one) of an image over `rect`, filled from the left up to `fill`.
void EmitImage(QuadWriter& w, const Placement& at, const UiRegion& region, const Rect& rect, Color color, float fill) {
  // One limit for the whole rectangle, shared by all nine cells: x 10, width 200 and fill 0.25 cut
  // everything right of 60.
  const float clipX = rect.x + rect.width * std::clamp(fill, 0.0f, 1.0f);
  const Vec2 uv0 = region.uvTopLeft, uv1 = region.uvBottomRight;
  // Image bottom is uv1.y, top is uv0.y.
  bool sliced = region.border.x > 0 || region.border.y > 0 || region.border.z > 0 || region.border.w > 0;
  if (!sliced) {
    w.ClippedQuad(at, region.texture, rect.min(), rect.max(), {uv0.x, uv1.y}, {uv1.x, uv0.y}, color, clipX);
    return;
  }
  float l = region.border.x, b = region.border.y, r = region.border.z, t = region.border.w;
  // Borders shrink together when the rectangle is smaller than they are.
  float fx = (l + r) > rect.width ? rect.width / (l + r) : 1.0f;
  // Borders of 30 and 30 on a side of 40 get the factor 2/3, so each becomes 20 and the middle
  // cell has no extent left and is dropped by Quad.
  float fy = (b + t) > rect.height ? rect.height / (b + t) : 1.0f;
  const float xs[4] = {rect.x, rect.x + l * fx, rect.x + rect.width - r * fx, rect.x + rect.width};
  const float ys[4] = {rect.y, rect.y + b * fy, rect.y + rect.height - t * fy, rect.y + rect.height};
  const float du = uv1.x - uv0.x, dv = uv1.y - uv0.y;
  // Texture cuts use the full borders, not the shrunken ones, so a tight corner is squeezed rather
  // than cropped. A border of 16 in a region 64 wide takes a quarter of its u range.
  const float us[4] = {uv0.x, uv0.x + du * l / region.size.x, uv1.x - du * r / region.size.x, uv1.x};
  const float vs[4] = {uv1.y, uv1.y - dv * b / region.size.y, uv0.y + dv * t / region.size.y, uv0.y};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      w.ClippedQuad(at, region.texture, {xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]},
                    {us[col + 1], vs[row + 1]}, color, clipX);
}

// Length of a column's x and y parts, which is the scale along that local axis even when the
// element is turned in the plane: (3, 4) gives 5.
float AxisScale(const Mat4& m, int column) {
  return std::sqrt(m.At(0, column) * m.At(0, column) + m.At(1, column) * m.At(1, column));
}

void EmitText(QuadWriter& w, Placement at, UiImageSource& source, const Text& text, const Rect& rect, Color color) {
  if (text.text.empty() || text.fontSize <= 0) return;
  const float sx = AxisScale(at.world, 0), sy = AxisScale(at.world, 1);
  if (sx <= 1e-6f || sy <= 1e-6f) return;
  // The text is requested at its size on screen, not in local units: font size 20 under a scale of
  // 1.5 asks for 30 pixels.
  const int px = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * sy));
  if (px <= 0) return;
  // The alignment value counts along rows of three from the top left: 5 gives column 2 and row 1,
  // right-aligned at middle height.
  const int column = static_cast<int>(text.alignment) % 3, row = static_cast<int>(text.alignment) / 3;
  const int wrap = std::max(1, static_cast<int>(std::lround(rect.width * sx)));
  std::optional<UiRegion> block = source.TextRegion(text.text, px, wrap, column);
  if (!block) return;
  // Back to local units, since Quad applies the world transform again; the block then covers as
  // many screen pixels as it was made for.
  const Vec2 size{block->size.x / sx, block->size.y / sy};
  float x = column == 0 ? rect.x : column == 1 ? rect.x + (rect.width - size.x) * 0.5f : rect.x + rect.width - size.x;
  float y = row == 0 ? rect.y + rect.height - size.y : row == 1 ? rect.y + (rect.height - size.y) * 0.5f : rect.y;
  // Unturned text lands on whole pixels, so its glyphs stay crisp.
  const bool upright = std::fabs(at.world.At(0, 1)) < 1e-4f && std::fabs(at.world.At(1, 0)) < 1e-4f && !at.shrink;
  if (upright) {
    // The rounding error is measured on screen and divided by the scale, because x and y are
    // local: a corner at 100.3 moves by -0.3 / sx.
    Vec2 s = at.ToScreen({x, y});
    x += (std::round(s.x) - s.x) / sx;
    y += (std::round(s.y) - s.y) / sy;
  }
  const Vec2 uv0 = block->uvTopLeft, uv1 = block->uvBottomRight;
  if (text.outlineColor.a > 0 && text.outlineWidth > 0) {
    // The glyphs again in the rim's colour, shifted a whole number of pixels each way.
    const float px = std::max(1.0f, std::round(text.outlineWidth * sy));
    // The rim takes on the text's alpha, so both fade together.
    const Color rim{text.outlineColor.r, text.outlineColor.g, text.outlineColor.b, text.outlineColor.a * color.a};
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        // Keeps diagonal copies about as far out as the straight ones: with px 3 they shift by
        // 2.12, rounded to 2, on each axis.
        const float diagonal = dx != 0 && dy != 0 ? 0.7071f : 1.0f;
        const float ox = std::round(static_cast<float>(dx) * px * diagonal) / sx;
        const float oy = std::round(static_cast<float>(dy) * px * diagonal) / sy;
        w.Quad(at, block->texture, {x + ox, y + oy}, {x + ox + size.x, y + oy + size.y}, {uv0.x, uv1.y}, {uv1.x, uv0.y}, rim);
      }
  }
  // Written after the rim copies, so the text itself lies on top of them.
  w.Quad(at, block->texture, {x, y}, {x + size.x, y + size.y}, {uv0.x, uv1.y}, {uv1.x, uv0.y}, color);
}

}  // namespace

void UiGeometry::Clear() {
  // Clearing a vector keeps its capacity, so a UiGeometry reused each frame need not allocate
  // again.
  vertices.clear();
  indices.clear();
  draws.clear();
}

void BuildUiGeometry(const std::vector<Graphic*>& drawList, UiImageSource& source, const Button* pressed,
                     UiGeometry& out, const UiLooks& looks) {
  out.Clear();
  QuadWriter writer(out);
  for (Graphic* g : drawList) {
    GameObject* obj = g->gameObject();
    const auto* rt = obj->GetComponent<RectTransform>();
    if (!rt) continue;
    const Rect rect = rt->rect();
    Color color = g->color;
    Placement at{obj->LocalToWorld()};
    if (const Button* b = GoverningButton(obj)) {
      // Tested before the pressed state: a button that cannot be used gets the disabled tint and
      // no shrink even while it is `pressed`.
      if (!b->interactable || !b->ready()) {
        color = Multiply(color, looks.disabledTint);
      } else if (b == pressed) {
        color = Multiply(color, looks.pressedTint);
        if (const auto* brt = b->gameObject()->GetComponent<RectTransform>()) {
          // The centre is the button's own, not the element's, so a label and an icon inside one
          // button shrink towards the same point and stay aligned.
          Vec2 c = brt->rect().center();
          Vec3 s = b->gameObject()->LocalToWorld().TransformPoint({c.x, c.y, 0});
          at.shrink = true;
          at.centre = {s.x, s.y};
          at.scale = looks.pressedScale;
        }
      }
    }
    // Checked after tinting, so a tint with alpha 0 also hides the element.
    if (color.a <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) continue;
    if (auto* image = ComponentAs<Image>(g)) {
      float fill = image->type == Image::Type::Filled ? image->fillAmount() : 1.0f;
      EmitImage(writer, at, source.SpriteRegion(image->sprite.get()), rect, color, fill);
    } else if (auto* raw = ComponentAs<RawImage>(g)) {
      EmitImage(writer, at, source.TextureRegion(raw->texture), rect, color, 1.0f);
    } else if (auto* text = ComponentAs<Text>(g)) {
      EmitText(writer, at, source, *text, rect, color);
    }
  }
}

void AppendNotice(const std::string& text, int width, int height, UiImageSource& source, UiGeometry& out) {
  if (text.empty() || width <= 0 || height <= 0) return;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // Sized like the game's small print at its 1280-pixel layout height.
  const int px = std::max(12, static_cast<int>(std::lround(h * 20.0f / 1280.0f)));
  const float pad = static_cast<float>(px) * 0.6f;
  // Wrapped at 88% of the width, with column 1 for centred lines. The text comes before the band
  // because its height decides the band's, and without a block nothing is drawn.
  std::optional<UiRegion> block = source.TextRegion(text, px, std::max(1, static_cast<int>(w * 0.88f)), 1);
  if (!block) return;
  QuadWriter writer(out);
  const Placement at{Mat4::Identity()};
  // At height 1280, px is 20 and pad 12: top is 1268, and a block 24 high puts bottom at 1220,
  // leaving 12 above and below the text.
  const float top = h - pad, bottom = top - block->size.y - 2.0f * pad;
  const UiRegion band = source.TextureRegion("white");
  EmitImage(writer, at, band, Rect{0.0f, bottom, w, top - bottom}, Color{0.1f, 0.08f, 0.08f, 0.88f}, 1.0f);
  const float x = std::round((w - block->size.x) * 0.5f), y = std::round(bottom + pad);
  const Vec2 uv0 = block->uvTopLeft, uv1 = block->uvBottomRight;
  writer.Quad(at, block->texture, {x, y}, {x + block->size.x, y + block->size.y}, {uv0.x, uv1.y}, {uv1.x, uv0.y},
              Color{1.0f, 0.93f, 0.82f, 1.0f});
}

void UiPressTracker::Update(Input& input, UiModule& ui) {
  if (input.pressedThisFrame()) {
    Button* b = ui.ButtonAt(input.pressPosition());
    // A press on nothing or on an unusable button clears down_, so sliding onto a button
    // afterwards does not make it look pressed.
    down_ = (b && b->IsInteractable()) ? b : nullptr;
  }
  Button* down = down_.get();
  // down_ survives while the pointer is off the button, so sliding back before release shows it
  // pressed again.
  bool over = down && input.held() && ui.ButtonAt(input.pointerPosition()) == down;
  shown_ = over && !input.releasedThisFrame() ? down : nullptr;
  // Comes last, because shown_ is worked out from the button held until now. A press released
  // within the same frame is never shown.
  if (input.releasedThisFrame() || !input.held()) down_.reset();
}

}  // namespace tov
