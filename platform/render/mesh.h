#pragma once
// Triangle meshes on the CPU: vertex data, procedural primitives, merging parts into one
// mesh, and the shared `Mesh` resource the renderer and the scene refer to.
//
// Conventions: y is up; every primitive is centred on the origin (the centre of its polygon
// or circle, so an odd-sided prism, a star or an arc is not centred on its bounding box),
// normals point outward, and front faces wind counter-clockwise seen from outside.
// Round primitives (cylinder, cone, capsule, prism, star) stand along the y axis.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace tov {

struct Vertex {
  Vec3 position;
  Vec3 normal;
  Color color;
};

/// Axis-aligned box; an empty mesh has min = max = 0.
struct Bounds {
  Vec3 min;
  Vec3 max;
  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Size() const { return max - min; }
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  ///< three per triangle

  size_t TriangleCount() const { return indices.size() / 3; }
  bool Empty() const { return indices.empty(); }
  Bounds GetBounds() const;
  /// Largest distance of a vertex from the origin (0 for an empty mesh).
  float Radius() const;
};

namespace primitives {

/// Box with flat faces, 24 vertices.
MeshData Box(Vec3 size);
/// Box whose edges and corners are rounded with `radius` (clamped to fit), `segments`
/// steps per quarter round. A radius of 0 gives Box(size).
MeshData RoundedBox(Vec3 size, float radius, int segments = 3);
/// Flat rectangle in the xz plane facing +y; size.x along x, size.y along z.
MeshData Quad(Vec2 size);
/// UV sphere: `segments` around y, `rings` from pole to pole.
MeshData Sphere(float radius, int segments = 24, int rings = 16);
/// Cylinder with flat caps.
MeshData Cylinder(float radius, float height, int segments = 24);
/// Truncated cone, bottom radius at y = -height/2; a radius of 0 leaves that cap out.
MeshData Frustum(float bottomRadius, float topRadius, float height, int segments = 24);
/// Cone with its base at y = -height/2 and the apex at +height/2.
MeshData Cone(float radius, float height, int segments = 24);
/// Capsule of total `height` (at least 2 × radius; a shorter one becomes a sphere);
/// `rings` per hemisphere.
MeshData Capsule(float radius, float height, int segments = 16, int rings = 6);
/// Torus around the y axis: `major` to the tube centre, tube radius `minor`.
MeshData Torus(float major, float minor, int segments = 32, int sides = 16);
/// Part of a torus: the tube sweeps `degrees` around the y axis, centred on +x, its radius
/// `minor` in the middle narrowing to `minor` × `taper` at the two flat-capped ends.
MeshData Arc(float major, float minor, float degrees, float taper = 1, int segments = 16, int sides = 12);
/// Straight extrusion along y of an outline in the xz plane, with flat sides. The outline
/// turns the way +x turns into +z, and must be star-shaped around the origin: the caps
/// are fans from there.
MeshData Extrude(const std::vector<Vec2>& outline, float height);
/// Regular polygon prism with a corner on +x.
MeshData Prism(int sides, float radius, float height);
/// Flat-sided pyramid over a regular polygon (corner on +x), base at y = -height/2; with
/// a `topRadius` above 0 it is cut flat at the top (a faceted frustum).
MeshData Pyramid(int sides, float radius, float height, float topRadius = 0);
/// Flat star with `points` tips on `outerRadius`, the notches on `innerRadius`.
MeshData Star(int points, float outerRadius, float innerRadius, float height);

}  // namespace primitives

/// Appends `part` transformed by `transform` (normals by its inverse transpose, winding
/// flipped for a mirroring transform) with its vertex colours multiplied by `color`.
void Append(MeshData& into, const MeshData& part, const Mat4& transform, Color color = Color::White());

/// At most `maxPoints` points for a convex hull collider, deterministic for equal input:
/// the distinct vertex positions if few enough, otherwise extreme vertices in evenly spread
/// directions. All returned points are vertices of the mesh.
std::vector<Vec3> HullPoints(const MeshData& mesh, int maxPoints);

/// A named mesh shared (std::shared_ptr) by the scene and the renderer. Its data never
/// changes after construction, so the renderer may cache GPU buffers by `Id()`.
class Mesh {
 public:
  Mesh(std::string name, MeshData data);
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  /// Unique in the process, never reused, never 0.
  uint32_t Id() const { return id_; }
  const std::string& Name() const { return name_; }
  const MeshData& Data() const { return data_; }
  const Bounds& GetBounds() const { return bounds_; }

 private:
  uint32_t id_;
  std::string name_;
  MeshData data_;
  Bounds bounds_;
};

using MeshPtr = std::shared_ptr<const Mesh>;

/// Convenience: a shared mesh made from data.
MeshPtr MakeMesh(std::string name, MeshData data);

}  // namespace tov
