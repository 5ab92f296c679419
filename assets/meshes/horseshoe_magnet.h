#pragma once
// What the magnet booster looks like: a red horseshoe magnet with silver pole tips, lying
// flat so the camera above the box sees its U, the open end toward the match zone (-z).
// Its bend is at +z, the tips end at z = -kMagnetReach; the tips' centres are at x = ±kPoleX.
#include "platform/render/mesh.h"

namespace meshes {

inline constexpr float kPoleX = 0.62f;
inline constexpr float kMagnetReach = 1.2f;

tov::MeshData HorseshoeMagnet();

}  // namespace meshes
