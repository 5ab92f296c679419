#include "platform/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace tov {

Bounds MeshData::GetBounds() const {
  if (vertices.empty()) return {};
  Bounds b{vertices[0].position, vertices[0].position};
  for (const Vertex& v : vertices) {
    b.min = {std::min(b.min.x, v.position.x), std::min(b.min.y, v.position.y), std::min(b.min.z, v.position.z)};
    b.max = {std::max(b.max.x, v.position.x), std::max(b.max.y, v.position.y), std::max(b.max.z, v.position.z)};
  }
  return b;
}

float MeshData::Radius() const {
  float r2 = 0;
  for (const Vertex& v : vertices) r2 = std::max(r2, Dot(v.position, v.position));
  return std::sqrt(r2);
}

namespace {

// Upper 3x3 of a matrix, row-major, and the pieces a normal transform needs.
struct Mat3 {
  float a[3][3];
};

Mat3 Upper3(const Mat4& m) {
  Mat3 out{};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out.a[r][c] = m.At(r, c);
  return out;
}

float Determinant(const Mat3& m) {
  const auto& a = m.a;
  return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
         a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}

// The cofactor matrix is the inverse transpose times the determinant; its sign is fixed up
// by the caller and the length by normalising, so no division is needed.
Mat3 Cofactor(const Mat3& m) {
  const auto& a = m.a;
  Mat3 c{};
  for (int r = 0; r < 3; ++r)
    for (int col = 0; col < 3; ++col) {
      int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (col + 1) % 3, c2 = (col + 2) % 3;
      c.a[r][col] = a[r1][c1] * a[r2][c2] - a[r1][c2] * a[r2][c1];
    }
  return c;
}

Vec3 Apply(const Mat3& m, Vec3 v) {
  return {m.a[0][0] * v.x + m.a[0][1] * v.y + m.a[0][2] * v.z, m.a[1][0] * v.x + m.a[1][1] * v.y + m.a[1][2] * v.z,
          m.a[2][0] * v.x + m.a[2][1] * v.y + m.a[2][2] * v.z};
}

Color Tint(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void Append(MeshData& into, const MeshData& part, const Mat4& transform, Color color) {
  Mat3 linear = Upper3(transform);
  float det = Determinant(linear);
  assert(std::fabs(det) > 1e-12f && "Append: the transform flattens the part");
  Mat3 normalMatrix = Cofactor(linear);
  float sign = det < 0 ? -1.0f : 1.0f;

  auto base = static_cast<uint32_t>(into.vertices.size());
  into.vertices.reserve(into.vertices.size() + part.vertices.size());
  for (const Vertex& v : part.vertices) {
    into.vertices.push_back({transform.TransformPoint(v.position), Normalize(Apply(normalMatrix, v.normal) * sign),
                             Tint(v.color, color)});
  }
  into.indices.reserve(into.indices.size() + part.indices.size());
  for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
    // A mirror turns the winding inside out; swap two corners to keep front faces outside.
    uint32_t a = part.indices[i], b = part.indices[i + 1], c = part.indices[i + 2];
    if (det < 0) std::swap(b, c);
    into.indices.insert(into.indices.end(), {base + a, base + b, base + c});
  }
}

namespace {

std::vector<Vec3> DistinctPositions(const MeshData& mesh) {
  // Seams and caps repeat positions with other normals; a 1e-5 grid merges them.
  constexpr float kGrid = 1e-5f;
  std::map<std::tuple<long, long, long>, bool> seen;
  std::vector<Vec3> out;
  for (const Vertex& v : mesh.vertices) {
    auto key = std::make_tuple(std::lround(v.position.x / kGrid), std::lround(v.position.y / kGrid),
                               std::lround(v.position.z / kGrid));
    if (seen.emplace(key, true).second) out.push_back(v.position);
  }
  return out;
}

// Evenly spread unit directions (a Fibonacci spiral over the sphere).
Vec3 SpiralDirection(int i, int count) {
  constexpr float kGolden = 2.39996323f;  // pi * (3 - sqrt 5)
  float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
  float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
  float a = kGolden * static_cast<float>(i);
  return {r * std::cos(a), y, r * std::sin(a)};
}

}  // namespace

std::vector<Vec3> HullPoints(const MeshData& mesh, int maxPoints) {
  if (maxPoints <= 0) return {};
  std::vector<Vec3> points = DistinctPositions(mesh);
  auto limit = static_cast<size_t>(maxPoints);
  if (points.size() <= limit) return points;

  // The vertex furthest along a direction is on the hull; sweeping ever finer sets of
  // directions picks hull vertices spread over the whole surface.
  std::vector<bool> taken(points.size(), false);
  std::vector<Vec3> out;
  for (int pass = 0; pass < 4 && out.size() < limit; ++pass) {
    int count = static_cast<int>(std::min<int64_t>(int64_t{maxPoints} << pass, INT32_MAX));
    for (int i = 0; i < count && out.size() < limit; ++i) {
      Vec3 dir = SpiralDirection(i, count);
      size_t best = 0;
      for (size_t k = 1; k < points.size(); ++k)
        if (Dot(points[k], dir) > Dot(points[best], dir)) best = k;
      if (!taken[best]) {
        taken[best] = true;
        out.push_back(points[best]);
      }
    }
  }
  return out;
}

namespace {
std::atomic<uint32_t> nextMeshId{1};
}  // namespace

Mesh::Mesh(std::string name, MeshData data)
    : id_(nextMeshId.fetch_add(1)), name_(std::move(name)), data_(std::move(data)), bounds_(data_.GetBounds()) {}

MeshPtr MakeMesh(std::string name, MeshData data) { return std::make_shared<const Mesh>(std::move(name), std::move(data)); }

}  // namespace tov
