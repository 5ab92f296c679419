#pragma once
// Anti-aliased vector drawing into an RgbaImage, for the sprites we generate at start.
// Shapes are signed distance functions in image units: the longer side of the image is 1,
// y points up from the bottom left (so a square image is the unit square and a recipe does
// not depend on the pixel size). A pixel is covered by how far inside the edge its centre
// lies, which gives smooth edges without supersampling.
#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/image.h"

namespace tov::paint {

/// Signed distance from a point to the shape's edge, negative inside, in unit-square units.
using Sdf = std::function<float(Vec2)>;

struct Shape {
  Sdf sdf;
  /// Where the shape may cover anything, for speed.
  Vec2 min{0, 0};
  Vec2 max{1, 1};
};

Shape Circle(Vec2 centre, float radius);
/// A box of half size `half` with corners rounded by `radius`.
Shape RoundBox(Vec2 centre, Vec2 half, float radius);
/// A line from a to b with round ends, `halfWidth` either side.
Shape Segment(Vec2 a, Vec2 b, float halfWidth);
/// A closed polygon (any winding, may be concave).
Shape Polygon(std::vector<Vec2> points);
/// The outline of a circle, `halfWidth` either side of `radius`.
Shape Ring(Vec2 centre, float radius, float halfWidth);
/// A round-ended stroke along a circle from `fromDeg` to `toDeg` (counter-clockwise, 0 = +x).
Shape Arc(Vec2 centre, float radius, float fromDeg, float toDeg, float halfWidth);
/// A star with `points` tips.
Shape Star(Vec2 centre, int points, float outer, float inner, float rotationDeg = 90);

Shape Union(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
/// The shape grown outward by `amount` (shrunk for a negative amount).
Shape Grow(Shape s, float amount);
Shape Offset(Shape s, Vec2 by);

/// How a shape is filled: a vertical gradient from `bottom` to `top` (equal for a plain
/// colour) and an edge `softness` in pixels (1 is crisp; more blurs, for shadows and glows).
struct Paint {
  Color top = Color::White();
  Color bottom = Color::White();
  float softness = 1.0f;
};
inline Paint Solid(Color c, float softness = 1.0f) { return {c, c, softness}; }

/// Composites `shape` over what the image holds.
void Fill(RgbaImage& image, const Shape& shape, const Paint& paint);
/// A radial glow: `centre` colour fading to transparent at `radius`.
void Glow(RgbaImage& image, Vec2 centre, float radius, Color centreColor);

}  // namespace tov::paint
