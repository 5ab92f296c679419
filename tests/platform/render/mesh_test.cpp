/*
 * Checks generated meshes by their geometry instead of by stored vertex lists, so the tessellation
 * can change as long as the solid stays right. A table pairs each primitive with the size, centre
 * and volume of the ideal shape, and one test runs the whole table through the shared volume and
 * winding helpers. The append tests reuse those helpers on transformed parts, where scaling and
 * mirroring could spoil normals or winding. The rest covers the reduced point sets taken from a
 * mesh and the identity of mesh resources.
 */
#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

namespace tov {
namespace {

namespace prim = primitives;

// Volume enclosed by the triangles (divergence theorem): positive only when every face
// winds counter-clockwise seen from outside, and equal to the solid's only when it is closed.
float SignedVolume(const MeshData& m) {
  // Each triangle forms a tetrahedron with the origin, of signed volume a . (b x c) / 6, and the
  // parts outside the solid cancel between near and far faces. Summing in double keeps rounding
  // from building up over many triangles.
  double v = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
         c = m.vertices[m.indices[i + 2]].position;
    v += Dot(a, Cross(b, c)) / 6.0;
  }
  return static_cast<float>(v);
}

// Every triangle's winding agrees with the normals stored on its corners.
void ExpectWindingMatchesNormals(const MeshData& m, const std::string& name) {
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
    Vec3 face = Cross(b.position - a.position, c.position - a.position);
    // A triangle with no area has no facing to compare, and its cross product would fail the
    // strict test below.
    if (Length(face) < 1e-9f) continue;
    // Only the sign matters, so the normals are summed without averaging. A failed ASSERT leaves
    // this helper, not the test that called it.
    ASSERT_GT(Dot(face, a.normal + b.normal + c.normal), 0) << name << " triangle " << i / 3;
  }
}

void ExpectNear(Vec3 a, Vec3 b, float tol, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

struct PrimitiveCase {
  std::string name;
  std::function<MeshData()> make;
  Vec3 size;        // expected bounding box
  float volume;     // of the ideal solid
  float volumeTol;  // relative, for the tessellation
  // Turns on the check that normals point away from the origin. That holds for convex solids
  // around the origin, but not for the inner side of a torus or the notches of a star.
  bool convex;
  Vec3 centre = {};  // of the bounding box
};

std::vector<PrimitiveCase> PrimitiveCases() {
  // Rounded box = inner box grown by a ball of radius r (Minkowski sum).
  float a = 1.2f - 0.4f, b = 0.8f - 0.4f, c = 0.6f - 0.4f, r = 0.2f;
  float roundedVolume = a * b * c + 2 * r * (a * b + b * c + c * a) + kPi * r * r * (a + b + c) + 4.0f / 3 * kPi * r * r * r;
  // One triangle has sides 0.5 and 0.2 with 36 degrees between them, so its area is 0.0294 and the
  // star's is 0.294.
  float starArea = 5 * 0.5f * 0.5f * 0.2f * std::sin(kPi / 5) * 2;  // 10 triangles tip-notch-centre
  // Some expected values follow from the pose. The half arc fills only the +x side, from 0 to
  // 1.25, so its centre is at 0.625. The star has a tip at x = 0.5 but reaches only -0.405 on the
  // other side, which makes it 0.905 wide and centred at 0.048. The capsule's straight part is 1.5
  // - 2 * 0.25 = 1 long, and one shorter than its own diameter falls back to a sphere.
  return {
      {"box", [] { return prim::Box({1, 2, 3}); }, {1, 2, 3}, 6.0f, 1e-5f, true},
      {"roundedBox", [] { return prim::RoundedBox({1.2f, 0.8f, 0.6f}, 0.2f, 4); }, {1.2f, 0.8f, 0.6f}, roundedVolume, 0.02f, true},
      {"sphere", [] { return prim::Sphere(0.5f, 32, 16); }, {1, 1, 1}, 4.0f / 3 * kPi * 0.125f, 0.03f, true},
      {"cylinder", [] { return prim::Cylinder(0.5f, 2, 32); }, {1, 2, 1}, kPi * 0.25f * 2, 0.01f, true},
      {"frustum", [] { return prim::Frustum(0.5f, 0.25f, 1, 32); }, {1, 1, 1}, kPi / 3 * (0.25f + 0.125f + 0.0625f), 0.01f, true},
      {"cone", [] { return prim::Cone(0.5f, 1, 32); }, {1, 1, 1}, kPi / 3 * 0.25f, 0.01f, true},
      {"capsule", [] { return prim::Capsule(0.25f, 1.5f, 32, 8); }, {0.5f, 1.5f, 0.5f},
       kPi * 0.0625f * 1.0f + 4.0f / 3 * kPi * 0.015625f, 0.02f, true},
      {"short capsule is a sphere", [] { return prim::Capsule(0.5f, 0.2f, 32, 8); }, {1, 1, 1}, 4.0f / 3 * kPi * 0.125f, 0.03f, true},
      {"torus", [] { return prim::Torus(1, 0.25f, 48, 24); }, {2.5f, 0.5f, 2.5f}, 2 * kPi * kPi * 0.0625f, 0.02f, false},
      {"half arc", [] { return prim::Arc(1, 0.25f, 180, 1, 48, 24); }, {1.25f, 0.5f, 2.5f}, kPi * kPi * 0.0625f, 0.02f, false,
       {0.625f, 0, 0}},
      {"prism", [] { return prim::Prism(6, 0.5f, 1); }, {1, 1, 2 * 0.5f * std::sin(kPi / 3)}, 6 * 0.25f * std::sin(kPi / 3) / 2, 1e-4f, true},
      {"pyramid", [] { return prim::Pyramid(4, 0.5f, 1); }, {1, 1, 1}, 0.5f / 3, 1e-4f, true},
      {"star", [] { return prim::Star(5, 0.5f, 0.2f, 0.1f); }, {0.5f + 0.5f * std::cos(kPi / 5), 0.1f, 2 * 0.5f * std::sin(2 * kPi / 5)},
       starArea * 0.1f, 1e-3f, false, {(0.5f - 0.5f * std::cos(kPi / 5)) / 2, 0, 0}},
  };
}

TEST(MeshPrimitives, ClosedOutwardAndSized) {
  for (const PrimitiveCase& pc : PrimitiveCases()) {
    SCOPED_TRACE(pc.name);
    MeshData m = pc.make();
    ASSERT_FALSE(m.Empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // Has to come before the helpers, which index the vertices without any check of their own.
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    for (const Vertex& v : m.vertices) {
      ASSERT_NEAR(Length(v.normal), 1.0f, 1e-4f);
      if (pc.convex) {
        ASSERT_GT(Dot(v.normal, v.position), 0) << "normal points inward";
      }
    }
    ExpectWindingMatchesNormals(m, pc.name);
    // A hole or a flipped patch shifts this sum away from the ideal volume, so it covers
    // closedness and overall orientation together.
    EXPECT_NEAR(SignedVolume(m), pc.volume, pc.volume * pc.volumeTol);
    Bounds b = m.GetBounds();
    ExpectNear(b.Size(), pc.size, 1e-4f, "size");
    ExpectNear(b.Center(), pc.centre, 1e-4f, "centre");
  }
}

TEST(MeshPrimitives, TorusNormalsPointAwayFromTheTube) {
  MeshData m = prim::Torus(1, 0.3f, 24, 12);
  for (const Vertex& v : m.vertices) {
    Vec3 flat{v.position.x, 0, v.position.z};
    // The nearest point on the ring of radius 1 that runs through the middle of the tube. With a
    // tube radius of 0.3 no vertex comes near the y axis, so the normalisation has a direction to
    // work with.
    Vec3 tubeCentre = Normalize(flat) * 1.0f;
    ExpectNear(v.normal, Normalize(v.position - tubeCentre), 1e-4f, "torus normal");
  }
}

TEST(MeshPrimitives, QuadFacesUp) {
  MeshData m = prim::Quad({2, 4});
  ASSERT_EQ(m.TriangleCount(), 2u);
  for (const Vertex& v : m.vertices) EXPECT_EQ(v.normal, (Vec3{0, 1, 0}));
  ExpectWindingMatchesNormals(m, "quad");
  // The quad lies in the xz plane: its second dimension becomes the z extent and its height is
  // zero.
  ExpectNear(m.GetBounds().Size(), {2, 0, 4}, 1e-6f, "quad size");
}

TEST(MeshPrimitives, RoundedBoxWithoutRadiusIsTheBox) {
  MeshData rounded = prim::RoundedBox({1, 1, 1}, 0);
  EXPECT_EQ(rounded.vertices.size(), prim::Box({1, 1, 1}).vertices.size());
  // A radius too big for the box is clamped, never turned inside out.
  MeshData huge = prim::RoundedBox({1, 0.2f, 1}, 5);
  ExpectNear(huge.GetBounds().Size(), {1, 0.2f, 1}, 1e-4f, "clamped radius keeps the size");
  EXPECT_GT(SignedVolume(huge), 0);
}

TEST(MeshData, EmptyMeshHasZeroBoundsAndRadius) {
  MeshData m;
  EXPECT_EQ(m.GetBounds().Size(), Vec3{});
  EXPECT_EQ(m.Radius(), 0);
  // The corners lie at (1, 1, 1) and its mirror images, sqrt(3) from the middle.
  EXPECT_NEAR(prim::Box({2, 2, 2}).Radius(), std::sqrt(3.0f), 1e-5f);
}

TEST(MeshAppend, TransformsPositionsAndTintsEachPart) {
  MeshData merged;
  Color red{1, 0, 0, 1}, blue{0, 0, 1, 0.5f};
  // Scale applies first, then rotation, then translation. The box becomes 2 long in x, the quarter
  // turn lays that length along z, and the shift centres it on x = 5.
  Append(merged, prim::Box({1, 1, 1}), Mat4::Trs({5, 0, 0}, Quat::Euler({0, 90, 0}), {2, 1, 1}), red);
  size_t firstCount = merged.vertices.size();
  Append(merged, prim::Box({1, 1, 1}), Mat4::Identity(), blue);

  ASSERT_EQ(merged.vertices.size(), 2 * firstCount);
  for (size_t i = 0; i < merged.vertices.size(); ++i) EXPECT_EQ(merged.vertices[i].color, i < firstCount ? red : blue);
  // The second part's triangles use only its own vertices.
  for (size_t i = merged.indices.size() / 2; i < merged.indices.size(); ++i) EXPECT_GE(merged.indices[i], firstCount);

  MeshData first;
  // Copies only the first part's vertices, without indices; the bounds need nothing more.
  first.vertices.assign(merged.vertices.begin(), merged.vertices.begin() + static_cast<long>(firstCount));
  Bounds b = first.GetBounds();
  ExpectNear(b.min, {4.5f, -0.5f, -1}, 1e-5f, "scaled x turned onto z");
  ExpectNear(b.max, {5.5f, 0.5f, 1}, 1e-5f, "scaled x turned onto z");
  // The scaled box contributes 2 and the plain one 1. A part whose winding came out reversed would
  // subtract instead.
  EXPECT_NEAR(SignedVolume(merged), 2 + 1, 1e-4f);

  // Colours multiply, so a tinted part tinted again keeps both.
  MeshData twice;
  Append(twice, merged, Mat4::Identity(), {0.5f, 1, 1, 1});
  EXPECT_EQ(twice.vertices.front().color, (Color{0.5f, 0, 0, 1}));
}

TEST(MeshAppend, NonUniformScaleKeepsNormalsPerpendicularToTheSurface) {
  Vec3 axes{2, 0.5f, 1};
  MeshData ellipsoid;
  Append(ellipsoid, prim::Sphere(1, 24, 12), Mat4::Trs({}, Quat::Identity(), axes), Color::White());
  for (const Vertex& v : ellipsoid.vertices) {
    // The surface normal of an ellipsoid follows x / a^2 on each axis. For the sphere point (0.6,
    // 0.8, 0) the stretched position is (1.2, 0.4, 0) and the gradient (0.3, 1.6, 0), so the
    // normal leans towards y. Scaling the old normal like a position would lean it towards x.
    Vec3 gradient = Normalize({v.position.x / (axes.x * axes.x), v.position.y / (axes.y * axes.y), v.position.z / (axes.z * axes.z)});
    ExpectNear(v.normal, gradient, 1e-4f, "ellipsoid normal");
  }
}

TEST(MeshAppend, MirrorKeepsFacesOutward) {
  MeshData mirrored;
  // A negative determinant reverses the order in which corners are seen, so Append has to swap the
  // triangle order as well, or the volume would come out negative.
  Append(mirrored, prim::Cone(0.5f, 1, 16), Mat4::Trs({}, Quat::Identity(), {-1, 1, 1}), Color::White());
  EXPECT_GT(SignedVolume(mirrored), 0);
  ExpectWindingMatchesNormals(mirrored, "mirrored cone");
  for (const Vertex& v : mirrored.vertices) EXPECT_GT(Dot(v.normal, v.position), 0);
}

TEST(HullPoints, DistinctCornersWhenFewEnough) {
  std::vector<Vec3> pts = HullPoints(prim::Box({1, 2, 3}), 32);
  ASSERT_EQ(pts.size(), 8u);  // 24 vertices, 8 positions
  for (Vec3 p : pts) ExpectNear({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}, {0.5f, 1, 1.5f}, 1e-6f, "corner");
  // A limit of zero is allowed and gives an empty list.
  EXPECT_TRUE(HullPoints(prim::Box({1, 1, 1}), 0).empty());
}

TEST(HullPoints, BoundedSpreadDeterministicAndOnTheHull) {
  MeshData m = prim::Sphere(1, 32, 16);
  Append(m, prim::Sphere(0.5f, 16, 8), Mat4::Identity(), Color::White());  // hidden inside
  std::vector<Vec3> pts = HullPoints(m, 24);
  ASSERT_LE(pts.size(), 24u);
  // The count may fall a little short of the limit of 24, but not below 20.
  EXPECT_GE(pts.size(), 20u);
  Bounds spread;
  for (Vec3 p : pts) {
    EXPECT_NEAR(Length(p), 1.0f, 1e-5f) << "an inner vertex is no hull point";
    spread.min = {std::min(spread.min.x, p.x), std::min(spread.min.y, p.y), std::min(spread.min.z, p.z)};
    spread.max = {std::max(spread.max.x, p.x), std::max(spread.max.y, p.y), std::max(spread.max.z, p.z)};
  }
  // Points crowded on one side would leave an axis well short of the diameter 2; up to 0.3 may be
  // missing.
  ExpectNear(spread.Size(), {2, 2, 2}, 0.3f, "points cover the whole sphere");
  std::vector<Vec3> again = HullPoints(m, 24);
  // Exact comparison, order included: the same mesh and limit must give the same list.
  EXPECT_EQ(pts, again);
}

TEST(MeshResource, IdsAreUniqueAndDataIsKept) {
  MeshPtr a = MakeMesh("Apple", prim::Sphere(0.3f, 8, 4));
  MeshPtr b = MakeMesh("Apple", prim::Sphere(0.3f, 8, 4));
  EXPECT_NE(a->Id(), 0u);
  // The id tells resources apart, not the name or the contents, which are equal here. Zero is not
  // handed out as an id.
  EXPECT_NE(a->Id(), b->Id());
  EXPECT_EQ(a->Name(), "Apple");
  EXPECT_EQ(a->Data().vertices.size(), b->Data().vertices.size());
  ExpectNear(a->GetBounds().Size(), {0.6f, 0.6f, 0.6f}, 1e-5f, "bounds");
}

}  // namespace
}  // namespace tov
