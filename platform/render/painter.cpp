/*
 * Draws anti-aliased shapes by evaluating a distance function at pixel centres and blending colour
 * over the image. The shape builders touch no pixels: they capture their numbers in a closure, and
 * the combining ones wrap the closures of the shapes they are given. Fill scales the distance to
 * pixels, turns it into coverage, picks a gradient colour and blends; Glow takes its coverage
 * straight from the distance to a centre. A shape's box must enclose everything it covers, because
 * pixels beyond the box and a small margin are not visited.
 */
#include "platform/render/painter.h"

#include <algorithm>
#include <cmath>

namespace tov::paint {
namespace {

float Len(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot2(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

Vec2 Min2(Vec2 a, Vec2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
Vec2 Max2(Vec2 a, Vec2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 pa = p - a, ba = b - a;
  float len2 = Dot2(ba, ba);
  // Clamping the projection to 0..1 measures to the nearer end point once p lies past the segment.
  // A zero-length segment takes h = 0 and so acts as the point a.
  float h = len2 > 0 ? std::clamp(Dot2(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
  return Len(pa - ba * h);
}

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Straight-alpha "over" of `src` with coverage `cover` onto the pixel.
void Blend(RgbaImage& image, int x, int y, Color src, float cover) {
  float sa = src.a * cover;
  if (sa <= 0.0f) return;
  Color dst = ToColor(image.At(x, y));
  // Half-covered opaque white over opaque black gives sa 0.5, outA 1 and channels of 0.5. Dividing
  // by outA keeps the stored colour straight, so over a fully transparent pixel the source colour
  // stays undarkened and just the alpha drops.
  float outA = sa + dst.a * (1 - sa);
  if (outA <= 0.0f) return;
  auto ch = [&](float s, float d) { return (s * sa + d * dst.a * (1 - sa)) / outA; };
  image.Set(x, y, ToRgba8({ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), outA}));
}

// Visits the pixels whose centres may lie in [lo, hi]. The unit is the longer side of the
// image, so a wide image spans 0..1 across and 0..height/width up.
template <class Fn>
void ForPixels(RgbaImage& image, Vec2 lo, Vec2 hi, Fn fn) {
  const float unit = static_cast<float>(std::max(image.width(), image.height()));
  const float h = static_cast<float>(image.height());
  int x0 = std::max(0, static_cast<int>(std::floor(lo.x * unit)) - 2);
  int x1 = std::min(image.width() - 1, static_cast<int>(std::ceil(hi.x * unit)) + 2);
  // Rows count downward while y points up, so the upper bound hi.y gives the first row. In a 200 x
  // 100 image the unit is 200 and pixel (0, 0) has its centre at (0.0025, 0.4975).
  int y0 = std::max(0, static_cast<int>(std::floor(h - hi.y * unit)) - 2);
  int y1 = std::min(image.height() - 1, static_cast<int>(std::ceil(h - lo.y * unit)) + 2);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      fn(x, y, Vec2{(static_cast<float>(x) + 0.5f) / unit, (h - static_cast<float>(y) - 0.5f) / unit});
}

}  // namespace

Shape Circle(Vec2 c, float r) {
  return {[=](Vec2 p) { return Len(p - c) - r; }, {c.x - r, c.y - r}, {c.x + r, c.y + r}};
}

Shape RoundBox(Vec2 c, Vec2 half, float radius) {
  // A radius beyond the smaller half size would make the inner box negative, so it is capped
  // there.
  radius = std::min({radius, half.x, half.y});
  return {[=](Vec2 p) {
            // q is the offset from the corner of the box shrunk by the radius. With half (0.3,
            // 0.2) and radius 0.05 the centre gives q = (-0.25, -0.15), so the result is 0 - 0.15
            // - 0.05 = -0.2, the distance to the nearest side.
            Vec2 q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
            return Len(Max2(q, {0, 0})) + std::min(std::max(q.x, q.y), 0.0f) - radius;
          },
          c - half, c + half};
}

Shape Segment(Vec2 a, Vec2 b, float hw) {
  return {[=](Vec2 p) { return SegmentDistance(p, a, b) - hw; }, Min2(a, b) - Vec2{hw, hw}, Max2(a, b) + Vec2{hw, hw}};
}

Shape Polygon(std::vector<Vec2> v) {
  // Needs at least one point. The box is taken here because v is moved into the closure below.
  Vec2 lo = v.front(), hi = v.front();
  for (Vec2 p : v) lo = Min2(lo, p), hi = Max2(hi, p);
  return {[v = std::move(v)](Vec2 p) {
            float d = INFINITY;
            bool inside = false;
            // j trails i and starts at the last point, which closes the outline.
            for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
              d = std::min(d, SegmentDistance(p, v[j], v[i]));
              // Counts the edges crossed by a ray from p towards +x; an odd count means inside.
              // The first test also keeps the division from being by zero, since it requires the
              // two ends to differ in y.
              if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
                inside = !inside;
            }
            return inside ? -d : d;
          },
          lo, hi};
}

Shape Ring(Vec2 c, float r, float hw) {
  float o = r + hw;
  return {[=](Vec2 p) { return std::fabs(Len(p - c) - r) - hw; }, {c.x - o, c.y - o}, {c.x + o, c.y + o}};
}

Shape Arc(Vec2 c, float r, float fromDeg, float toDeg, float hw) {
  std::vector<Vec2> pts;
  // One chord per 8 degrees or so, and at least 4: a 90 degree arc gets 11 chords from 12 points.
  const int steps = std::max(4, static_cast<int>(std::fabs(toDeg - fromDeg) / 8));
  for (int i = 0; i <= steps; ++i) {
    float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(steps)) * kDeg2Rad;
    pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  // The box is that of the whole ring, so a gradient in Fill spans the full circle's height even
  // for a short arc.
  float o = r + hw;
  return {[pts, hw](Vec2 p) {
            float d = INFINITY;
            for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, SegmentDistance(p, pts[i - 1], pts[i]));
            return d - hw;
          },
          {c.x - o, c.y - o}, {c.x + o, c.y + o}};
}

Shape Star(Vec2 c, int points, float outer, float inner, float rotationDeg) {
  std::vector<Vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    // Tips and notches alternate at half the tip spacing: 5 points make 10 vertices 36 degrees
    // apart, the first being a tip at rotationDeg.
    float a = (rotationDeg + 180.0f * static_cast<float>(i) / static_cast<float>(points)) * kDeg2Rad;
    float r = (i % 2 == 0) ? outer : inner;
    v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return Polygon(std::move(v));
}

Shape Union(Shape a, Shape b) {
  Vec2 lo = Min2(a.min, b.min), hi = Max2(a.max, b.max);
  return {[a = a.sdf, b = b.sdf](Vec2 p) { return std::min(a(p), b(p)); }, lo, hi};
}

Shape Subtract(Shape a, Shape b) {
  // Cutting can't enlarge a, so its box still holds.
  return {[a = a.sdf, b = b.sdf](Vec2 p) { return std::max(a(p), -b(p)); }, a.min, a.max};
}

Shape Intersect(Shape a, Shape b) {
  return {[a = a.sdf, b = b.sdf](Vec2 p) { return std::max(a(p), b(p)); }, Max2(a.min, b.min), Min2(a.max, b.max)};
}

Shape Grow(Shape s, float amount) {
  // A negative amount leaves the box as it was, which is larger than needed but still encloses the
  // shape.
  Vec2 g{std::max(0.0f, amount), std::max(0.0f, amount)};
  return {[f = s.sdf, amount](Vec2 p) { return f(p) - amount; }, s.min - g, s.max + g};
}

Shape Offset(Shape s, Vec2 by) {
  return {[f = s.sdf, by](Vec2 p) { return f(p - by); }, s.min + by, s.max + by};
}

void Fill(RgbaImage& image, const Shape& shape, const Paint& paint) {
  if (image.empty()) return;
  const float pixels = static_cast<float>(std::max(image.width(), image.height()));
  const float soft = std::max(1.0f, paint.softness);
  const Vec2 pad{soft / pixels, soft / pixels};
  // The gradient runs over the shape's own box without the padding. The tiny minimum height keeps
  // a flat shape from dividing by zero below.
  const float y0 = shape.min.y, y1 = std::max(shape.max.y, shape.min.y + 1e-6f);
  ForPixels(image, shape.min - pad, shape.max + pad, [&](int x, int y, Vec2 p) {
    float d = shape.sdf(p) * pixels;
    // An edge through the pixel centre gives 0.5. At softness 1 the ramp runs from half a pixel
    // inside to half a pixel outside; at softness 4 it runs 2 pixels either way, which the padding
    // covers.
    float cover = std::clamp(0.5f - d / soft, 0.0f, 1.0f);
    if (cover <= 0.0f) return;
    float t = std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f);
    Blend(image, x, y, Mix(paint.bottom, paint.top, t), cover);
  });
}

void Glow(RgbaImage& image, Vec2 c, float r, Color centre) {
  ForPixels(image, {c.x - r, c.y - r}, {c.x + r, c.y + r}, [&](int x, int y, Vec2 p) {
    // Squaring makes the falloff steeper near the centre: halfway out, coverage is 0.25.
    float t = 1.0f - std::clamp(Len(p - c) / r, 0.0f, 1.0f);
    Blend(image, x, y, centre, t * t);
  });
}

}  // namespace tov::paint
