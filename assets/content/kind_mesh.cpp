// One mesh per object kind, merged from its parts.
#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/content/content.h"

namespace content {

namespace {

// Tessellation is set here, not in the data: objects are about 0.6 units across and seen
// from a few units away, and 80 of them are drawn each frame. For drawing, small details
// (chocolate chips, sprinkles, grapes) get fewer segments than the parts that make the
// silhouette; the full tessellation stays the shape physics is built from.
struct Tessellation {
  int round = 20;
  int sphereRings = 12;
  int capsuleRings = 5;
  int torusSides = 12;
};
constexpr Tessellation kFull{};
constexpr Tessellation kSmall{10, 6, 3, 6};   // parts under a fifth of the object
constexpr Tessellation kMedium{14, 8, 4, 8};  // parts under two fifths
constexpr int kCornerSegments = 3;

tov::MeshData PartMesh(const PartDef& p, const Tessellation& t) {
  namespace prim = tov::primitives;
  switch (p.type) {
    case PartType::Box: return prim::Box(p.size);
    case PartType::RoundedBox: return prim::RoundedBox(p.size, p.radius, kCornerSegments);
    case PartType::Sphere: return prim::Sphere(p.radius, t.round, t.sphereRings);
    case PartType::Cylinder: return prim::Cylinder(p.radius, p.height, t.round);
    case PartType::Frustum: return prim::Frustum(p.radius, p.topRadius, p.height, t.round);
    case PartType::Cone: return prim::Cone(p.radius, p.height, t.round);
    case PartType::Capsule: return prim::Capsule(p.radius, p.height, t.round, t.capsuleRings);
    case PartType::Torus: return prim::Torus(p.major, p.minor, t.round + 4, t.torusSides);
    case PartType::Arc: return prim::Arc(p.major, p.minor, p.degrees, p.taper, t.round, t.torusSides);
    case PartType::Prism: return prim::Prism(p.count, p.radius, p.height);
    case PartType::Pyramid: return prim::Pyramid(p.count, p.radius, p.height, p.topRadius);
    case PartType::Star: return prim::Star(p.count, p.radius, p.innerRadius, p.height);
  }
  return {};
}

tov::MeshData Merge(const KindDef& kind, const std::vector<Tessellation>& perPart) {
  tov::MeshData merged;
  for (size_t i = 0; i < kind.parts.size(); ++i) {
    const PartDef& part = kind.parts[i];
    tov::Mat4 placement = tov::Mat4::Trs(part.offset, tov::Quat::Euler(part.rotation), part.scale);
    tov::Append(merged, PartMesh(part, perPart[i]), placement, part.color);
  }
  return merged;
}

// Authors model in any units; the kind's size is the truth, and the bounding box centre
// becomes the object's origin so that it spins about its middle.
void Normalize(tov::MeshData& mesh, const tov::Bounds& b, float size) {
  tov::Vec3 extent = b.Size();
  float largest = std::max({extent.x, extent.y, extent.z});
  float s = largest > 0 ? size / largest : 1.0f;
  tov::Vec3 centre = b.Center();
  for (tov::Vertex& v : mesh.vertices) v.position = (v.position - centre) * s;
}

// How wide a part is next to the whole object, from its own dimensions.
float PartShare(const PartDef& p, float objectExtent) {
  float across = 0;
  switch (p.type) {
    case PartType::Torus:
    case PartType::Arc: across = 2 * (p.major + p.minor); break;
    case PartType::Cylinder:
    case PartType::Frustum:
    case PartType::Cone:
    case PartType::Capsule: across = std::max(2 * std::max(p.radius, p.topRadius), p.height); break;
    default: across = 2 * p.radius; break;
  }
  float scale = std::max({std::abs(p.scale.x), std::abs(p.scale.y), std::abs(p.scale.z)});
  return objectExtent > 0 ? across * scale / objectExtent : 1.0f;
}

}  // namespace

tov::MeshData BuildKindMesh(const KindDef& kind) { return BuildKindMeshes(kind).full; }

KindMeshes BuildKindMeshes(const KindDef& kind) {
  KindMeshes out;
  out.full = Merge(kind, std::vector<Tessellation>(kind.parts.size(), kFull));
  if (out.full.vertices.empty()) return out;
  const tov::Bounds bounds = out.full.GetBounds();
  const tov::Vec3 extent = bounds.Size();
  const float largest = std::max({extent.x, extent.y, extent.z});
  std::vector<Tessellation> perPart;
  for (const PartDef& p : kind.parts) {
    float share = PartShare(p, largest);
    perPart.push_back(share < 0.2f ? kSmall : share < 0.4f ? kMedium : kFull);
  }
  // Fewer segments never reach further out, so the full mesh's bounds place this one too.
  out.drawn = Merge(kind, perPart);
  Normalize(out.drawn, bounds, kind.size);
  Normalize(out.full, bounds, kind.size);
  return out;
}

}  // namespace content
