// Procedural primitives. Round shapes are lathed from a profile (radius and height with
// the profile's normal) swept around the y axis; caps are triangle fans.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/render/mesh.h"

namespace tov::primitives {

namespace {

constexpr float kTwoPi = 2.0f * kPi;

uint32_t Index(const MeshData& m) { return static_cast<uint32_t>(m.vertices.size()); }

void AddVertex(MeshData& m, Vec3 position, Vec3 normal) { m.vertices.push_back({position, normal, Color::White()}); }

void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }

// One point of a lathe profile: distance from the axis, height, and the outward normal
// in the (radius, height) plane. Profiles run so that the normal is the tangent turned
// clockwise, e.g. from the bottom pole up to the top pole of a sphere.
struct ProfilePoint {
  float r, y, nr, ny;
};

void Lathe(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
  assert(segments >= 3 && profile.size() >= 2);
  uint32_t base = Index(m);
  auto columns = static_cast<uint32_t>(segments + 1);  // the seam column is doubled
  for (const ProfilePoint& p : profile) {
    for (int i = 0; i <= segments; ++i) {
      float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
      float c = std::cos(a), s = std::sin(a);
      AddVertex(m, {p.r * c, p.y, p.r * s}, Normalize(Vec3{p.nr * c, p.ny, p.nr * s}));
    }
  }
  for (uint32_t j = 0; j + 1 < profile.size(); ++j) {
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
      uint32_t a = base + j * columns + i, b = a + 1, c = a + columns, d = c + 1;
      // Rows on the axis (poles, apex) would give zero-area triangles.
      if (profile[j].r > 0) AddTriangle(m, a, c, b);
      if (profile[j + 1].r > 0) AddTriangle(m, b, c, d);
    }
  }
}

// A fan over a polygon in the plane y (star-shaped around the axis), facing up or down.
void PolygonCap(MeshData& m, const std::vector<Vec2>& ring, float y, bool up) {
  Vec3 normal{0, up ? 1.0f : -1.0f, 0};
  uint32_t centre = Index(m);
  AddVertex(m, {0, y, 0}, normal);
  for (Vec2 p : ring) AddVertex(m, {p.x, y, p.y}, normal);
  auto n = static_cast<uint32_t>(ring.size());
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t a = centre + 1 + i, b = centre + 1 + (i + 1) % n;
    if (up)
      AddTriangle(m, centre, b, a);
    else
      AddTriangle(m, centre, a, b);
  }
}

// A flat rectangle through `centre`, facing `normal` = u × v, spanning ±u and ±v.
void Face(MeshData& m, Vec3 centre, Vec3 u, Vec3 v) {
  Vec3 normal = Normalize(Cross(u, v));
  uint32_t base = Index(m);
  AddVertex(m, centre - u - v, normal);
  AddVertex(m, centre + u - v, normal);
  AddVertex(m, centre + u + v, normal);
  AddVertex(m, centre - u + v, normal);
  AddTriangle(m, base, base + 1, base + 2);
  AddTriangle(m, base, base + 2, base + 3);
}

// The six faces of a box as (normal axis, u axis, v axis) with u × v = normal.
struct FaceAxes {
  Vec3 n, u, v;
};
constexpr FaceAxes kBoxFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};

float Along(Vec3 axis, Vec3 half) { return std::fabs(Dot(axis, half)); }

// Sample offsets across one face axis of a rounded box: two bands of `segments` steps at
// the rounded edges, spaced so that the normal's angle grows evenly.
std::vector<float> RoundedSamples(float half, float radius, int segments) {
  float inner = half - radius;
  std::vector<float> out;
  for (int k = 0; k <= segments; ++k)
    out.push_back(-(inner + radius * std::tan(kPi / 4 * static_cast<float>(segments - k) / static_cast<float>(segments))));
  for (int k = 0; k <= segments; ++k)
    out.push_back(inner + radius * std::tan(kPi / 4 * static_cast<float>(k) / static_cast<float>(segments)));
  return out;
}

// A regular polygon with its first corner on +x.
std::vector<Vec2> RegularOutline(int corners, float radius) {
  std::vector<Vec2> out;
  for (int i = 0; i < corners; ++i) {
    float a = kTwoPi * static_cast<float>(i) / static_cast<float>(corners);
    out.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return out;
}

}  // namespace

MeshData Box(Vec3 size) {
  MeshData m;
  Vec3 half = size * 0.5f;
  for (const FaceAxes& f : kBoxFaces)
    Face(m, f.n * Along(f.n, half), f.u * Along(f.u, half), f.v * Along(f.v, half));
  return m;
}

MeshData RoundedBox(Vec3 size, float radius, int segments) {
  float smallest = std::min({size.x, size.y, size.z});
  radius = std::min(radius, 0.45f * smallest);  // keep a flat middle so no quad collapses
  if (radius <= 0 || segments < 1) return Box(size);

  MeshData m;
  Vec3 half = size * 0.5f;
  Vec3 inner = half - Vec3{radius, radius, radius};
  for (const FaceAxes& f : kBoxFaces) {
    std::vector<float> us = RoundedSamples(Along(f.u, half), radius, segments);
    std::vector<float> vs = RoundedSamples(Along(f.v, half), radius, segments);
    uint32_t base = Index(m);
    for (float v : vs)
      for (float u : us) {
        // Project the point on the sharp box onto the rounded one: nearest point of the
        // inner box, pushed out by the radius.
        Vec3 q = f.n * Along(f.n, half) + f.u * u + f.v * v;
        Vec3 core{std::clamp(q.x, -inner.x, inner.x), std::clamp(q.y, -inner.y, inner.y),
                  std::clamp(q.z, -inner.z, inner.z)};
        Vec3 n = Normalize(q - core);
        AddVertex(m, core + n * radius, n);
      }
    auto row = static_cast<uint32_t>(us.size());
    for (uint32_t j = 0; j + 1 < vs.size(); ++j)
      for (uint32_t i = 0; i + 1 < row; ++i) {
        uint32_t a = base + j * row + i;
        AddTriangle(m, a, a + 1, a + row + 1);
        AddTriangle(m, a, a + row + 1, a + row);
      }
  }
  return m;
}

MeshData Quad(Vec2 size) {
  MeshData m;
  Face(m, {}, {0, 0, size.y * 0.5f}, {size.x * 0.5f, 0, 0});
  return m;
}

MeshData Sphere(float radius, int segments, int rings) {
  assert(rings >= 2);
  std::vector<ProfilePoint> profile;
  for (int j = 0; j <= rings; ++j) {
    float phi = -kPi / 2 + kPi * static_cast<float>(j) / static_cast<float>(rings);
    float c = (j == 0 || j == rings) ? 0.0f : std::cos(phi);
    float s = std::sin(phi);
    profile.push_back({radius * c, radius * s, c, s});
  }
  MeshData m;
  Lathe(m, profile, segments);
  return m;
}

MeshData Cylinder(float radius, float height, int segments) { return Frustum(radius, radius, height, segments); }

MeshData Frustum(float bottomRadius, float topRadius, float height, int segments) {
  float h = height * 0.5f;
  Vec3 slant = Normalize(Vec3{height, bottomRadius - topRadius, 0});
  MeshData m;
  Lathe(m, {{bottomRadius, -h, slant.x, slant.y}, {topRadius, h, slant.x, slant.y}}, segments);
  if (bottomRadius > 0) PolygonCap(m, RegularOutline(segments, bottomRadius), -h, false);
  if (topRadius > 0) PolygonCap(m, RegularOutline(segments, topRadius), h, true);
  return m;
}

MeshData Cone(float radius, float height, int segments) { return Frustum(radius, 0, height, segments); }

MeshData Capsule(float radius, float height, int segments, int rings) {
  assert(rings >= 1);
  float shaft = std::max(0.0f, height * 0.5f - radius);
  std::vector<ProfilePoint> profile;
  auto hemisphere = [&](int from, int to, float yOffset) {
    for (int j = from; j <= to; ++j) {
      float phi = kPi / 2 * static_cast<float>(j) / static_cast<float>(rings);
      float c = (j == -rings || j == rings) ? 0.0f : std::cos(phi);
      float s = std::sin(phi);
      profile.push_back({radius * c, yOffset + radius * s, c, s});
    }
  };
  hemisphere(-rings, 0, -shaft);
  // Without a shaft the two equators coincide; keep only one.
  hemisphere(shaft > 0 ? 0 : 1, rings, shaft);
  MeshData m;
  Lathe(m, profile, segments);
  return m;
}

MeshData Torus(float major, float minor, int segments, int sides) {
  assert(sides >= 3);
  std::vector<ProfilePoint> profile;
  for (int j = 0; j <= sides; ++j) {
    float phi = kTwoPi * static_cast<float>(j) / static_cast<float>(sides);
    float c = std::cos(phi), s = std::sin(phi);
    profile.push_back({major + minor * c, minor * s, c, s});
  }
  MeshData m;
  Lathe(m, profile, segments);
  return m;
}

MeshData Arc(float major, float minor, float degrees, float taper, int segments, int sides) {
  assert(segments >= 1 && sides >= 3);
  MeshData m;
  float sweep = degrees * kDeg2Rad;
  auto tubeRadius = [&](float t) { return minor * (taper + (1 - taper) * std::sin(kPi * t)); };
  auto axisPoint = [&](float theta) { return Vec3{major * std::cos(theta), 0, major * std::sin(theta)}; };
  auto radial = [&](float theta) { return Vec3{std::cos(theta), 0, std::sin(theta)}; };
  // Same layout as a lathe (rows around the tube, columns along the sweep), so the same
  // winding faces outward. The normals ignore the gentle taper.
  uint32_t base = Index(m);
  auto columns = static_cast<uint32_t>(segments + 1);
  for (int j = 0; j <= sides; ++j) {
    float phi = kTwoPi * static_cast<float>(j) / static_cast<float>(sides);
    for (int i = 0; i <= segments; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(segments);
      float theta = -sweep / 2 + sweep * t;
      Vec3 ring = radial(theta) * std::cos(phi) + Vec3{0, std::sin(phi), 0};
      AddVertex(m, axisPoint(theta) + ring * tubeRadius(t), ring);
    }
  }
  for (uint32_t j = 0; j < static_cast<uint32_t>(sides); ++j)
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
      uint32_t a = base + j * columns + i, b = a + 1, c = a + columns, d = c + 1;
      AddTriangle(m, a, c, b);
      AddTriangle(m, b, c, d);
    }
  for (bool end : {false, true}) {
    float theta = end ? sweep / 2 : -sweep / 2;
    Vec3 centre = axisPoint(theta), tangent{-std::sin(theta), 0, std::cos(theta)};
    Vec3 normal = end ? tangent : -tangent;
    float r = tubeRadius(end ? 1.0f : 0.0f);
    uint32_t first = Index(m);
    AddVertex(m, centre, normal);
    for (int j = 0; j < sides; ++j) {
      float phi = kTwoPi * static_cast<float>(j) / static_cast<float>(sides);
      AddVertex(m, centre + (radial(theta) * std::cos(phi) + Vec3{0, std::sin(phi), 0}) * r, normal);
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(sides); ++j) {
      uint32_t p = first + 1 + j, q = first + 1 + (j + 1) % static_cast<uint32_t>(sides);
      if (end)
        AddTriangle(m, first, p, q);
      else
        AddTriangle(m, first, q, p);
    }
  }
  return m;
}

MeshData Extrude(const std::vector<Vec2>& outline, float height) {
  assert(outline.size() >= 3);
  MeshData m;
  float h = height * 0.5f;
  auto n = static_cast<uint32_t>(outline.size());
  for (uint32_t i = 0; i < n; ++i) {
    Vec2 p = outline[i], q = outline[(i + 1) % n];
    Vec3 normal = Normalize(Vec3{q.y - p.y, 0, p.x - q.x});
    uint32_t base = Index(m);
    AddVertex(m, {p.x, -h, p.y}, normal);
    AddVertex(m, {q.x, -h, q.y}, normal);
    AddVertex(m, {p.x, h, p.y}, normal);
    AddVertex(m, {q.x, h, q.y}, normal);
    AddTriangle(m, base, base + 2, base + 1);
    AddTriangle(m, base + 1, base + 2, base + 3);
  }
  PolygonCap(m, outline, h, true);
  PolygonCap(m, outline, -h, false);
  return m;
}

MeshData Prism(int sides, float radius, float height) {
  assert(sides >= 3);
  return Extrude(RegularOutline(sides, radius), height);
}

MeshData Pyramid(int sides, float radius, float height, float topRadius) {
  assert(sides >= 3);
  MeshData m;
  float h = height * 0.5f;
  std::vector<Vec2> bottom = RegularOutline(sides, radius), top = RegularOutline(sides, topRadius);
  auto n = static_cast<uint32_t>(sides);
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t k = (i + 1) % n;
    Vec3 a{bottom[i].x, -h, bottom[i].y}, b{bottom[k].x, -h, bottom[k].y};
    Vec3 c{top[i].x, h, top[i].y}, d{top[k].x, h, top[k].y};
    // Up the face crossed with along it; still right at an apex, where c and d meet.
    Vec3 normal = Normalize(Cross((c + d) * 0.5f - (a + b) * 0.5f, b - a));
    uint32_t base = Index(m);
    for (Vec3 p : {a, b, c, d}) AddVertex(m, p, normal);
    AddTriangle(m, base, base + 2, base + 1);
    if (topRadius > 0) AddTriangle(m, base + 1, base + 2, base + 3);
  }
  PolygonCap(m, bottom, -h, false);
  if (topRadius > 0) PolygonCap(m, top, h, true);
  return m;
}

MeshData Star(int points, float outerRadius, float innerRadius, float height) {
  assert(points >= 3);
  std::vector<Vec2> outline;
  for (int i = 0; i < 2 * points; ++i) {
    float a = kTwoPi * static_cast<float>(i) / static_cast<float>(2 * points);
    float r = (i % 2 == 0) ? outerRadius : innerRadius;
    outline.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return Extrude(outline, height);
}

}  // namespace tov::primitives
