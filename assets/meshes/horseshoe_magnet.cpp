#include "assets/meshes/horseshoe_magnet.h"

namespace meshes {
namespace {

using tov::Color;
using tov::Mat4;
using tov::Quat;
using tov::Vec3;
namespace prim = tov::primitives;

constexpr float kTube = 0.26f;
constexpr float kTipLength = 0.34f;
constexpr Color kRed{0.9f, 0.14f, 0.16f, 1};
constexpr Color kSilver{0.86f, 0.88f, 0.93f, 1};

// A round bar along z from z0 to z1 at x.
void Bar(tov::MeshData& into, float x, float z0, float z1, Color color) {
  Mat4 at = Mat4::Trs({x, 0, (z0 + z1) * 0.5f}, Quat::Euler({90, 0, 0}), Vec3::One());
  tov::Append(into, prim::Cylinder(kTube, z0 - z1, 20), at, color);
}

}  // namespace

tov::MeshData HorseshoeMagnet() {
  tov::MeshData m;
  // The bend: half a ring around the y axis, turned so it bulges toward +z.
  tov::Append(m, prim::Arc(kPoleX, kTube, 180, 1, 20, 16), Mat4::Trs({0, 0, 0}, Quat::Euler({0, -90, 0}), Vec3::One()), kRed);
  const float tipStart = -(kMagnetReach - kTipLength);
  for (float x : {-kPoleX, kPoleX}) {
    Bar(m, x, 0, tipStart, kRed);
    Bar(m, x, tipStart, -kMagnetReach, kSilver);
  }
  return m;
}

}  // namespace meshes
