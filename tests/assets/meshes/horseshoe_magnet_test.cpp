// The magnet's mesh: a flat U whose poles end where the magnet's carry points expect them.
#include <gtest/gtest.h>

#include <cmath>

#include "assets/meshes/horseshoe_magnet.h"

namespace {

TEST(HorseshoeMagnet, AFlatUOpenTowardTheMatchZoneWithSilverTips) {
  tov::MeshData m = meshes::HorseshoeMagnet();
  tov::Bounds b = m.GetBounds();
  EXPECT_NEAR(b.min.z, -meshes::kMagnetReach, 1e-4f);
  EXPECT_GT(b.max.z, 0.5f) << "the bend lies beyond the poles' roots";
  EXPECT_NEAR(b.min.x, -b.max.x, 1e-4f);
  EXPECT_LT(b.Size().y, b.Size().x * 0.4f) << "flat, seen from above";
  int tips = 0, open = 0;
  for (const tov::Vertex& v : m.vertices) {
    bool silver = v.color.b > 0.8f;
    if (v.position.z < -meshes::kMagnetReach + 0.3f) {
      EXPECT_TRUE(silver) << v.position.z;
    }
    if (v.position.z > 0.05f) {
      EXPECT_FALSE(silver) << v.position.z;
    }
    tips += silver;
    // Nothing between the poles: the U is open.
    open += std::abs(v.position.x) < meshes::kPoleX - 0.3f && v.position.z < 0.2f;
  }
  EXPECT_GT(tips, 0);
  EXPECT_EQ(open, 0);
}

}  // namespace
