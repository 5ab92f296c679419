// One mesh per object kind, merged from its parts.
#include <algorithm>

#include "scenes/content/content.h"

namespace content {

namespace {

// Tessellation is fixed here, not in the data: objects are about 0.6 units across and
// seen from a few units away, and 80 of them are drawn each frame.
constexpr int kRoundSegments = 20;
constexpr int kSphereRings = 12;
constexpr int kCapsuleRings = 5;
constexpr int kTorusSides = 12;
constexpr int kCornerSegments = 3;

tov::MeshData PartMesh(const PartDef& p) {
  namespace prim = tov::primitives;
  switch (p.type) {
    case PartType::Box: return prim::Box(p.size);
    case PartType::RoundedBox: return prim::RoundedBox(p.size, p.radius, kCornerSegments);
    case PartType::Sphere: return prim::Sphere(p.radius, kRoundSegments, kSphereRings);
    case PartType::Cylinder: return prim::Cylinder(p.radius, p.height, kRoundSegments);
    case PartType::Frustum: return prim::Frustum(p.radius, p.topRadius, p.height, kRoundSegments);
    case PartType::Cone: return prim::Cone(p.radius, p.height, kRoundSegments);
    case PartType::Capsule: return prim::Capsule(p.radius, p.height, kRoundSegments, kCapsuleRings);
    case PartType::Torus: return prim::Torus(p.major, p.minor, kRoundSegments + 4, kTorusSides);
    case PartType::Arc: return prim::Arc(p.major, p.minor, p.degrees, p.taper, kRoundSegments, kTorusSides);
    case PartType::Prism: return prim::Prism(p.count, p.radius, p.height);
    case PartType::Pyramid: return prim::Pyramid(p.count, p.radius, p.height, p.topRadius);
    case PartType::Star: return prim::Star(p.count, p.radius, p.innerRadius, p.height);
  }
  return {};
}

}  // namespace

tov::MeshData BuildKindMesh(const KindDef& kind) {
  tov::MeshData merged;
  for (const PartDef& part : kind.parts) {
    tov::Mat4 placement = tov::Mat4::Trs(part.offset, tov::Quat::Euler(part.rotation), part.scale);
    tov::Append(merged, PartMesh(part), placement, part.color);
  }
  if (merged.vertices.empty()) return merged;

  // Authors model in any units; the kind's size is the truth, and the bounding box centre
  // becomes the object's origin so that it spins about its middle.
  tov::Bounds b = merged.GetBounds();
  tov::Vec3 extent = b.Size();
  float largest = std::max({extent.x, extent.y, extent.z});
  float s = largest > 0 ? kind.size / largest : 1.0f;
  tov::Vec3 centre = b.Center();
  for (tov::Vertex& v : merged.vertices) v.position = (v.position - centre) * s;
  return merged;
}

}  // namespace content
