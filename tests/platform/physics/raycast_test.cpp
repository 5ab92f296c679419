/*
 * Casts rays into a small scene and checks what they hit, how far away, and that the answer
 * follows the scene as it is at the moment of the cast. SetUp builds the same floor, crate and
 * trigger zone for each test, and most casts go straight down from y = 10, so a distance is 10
 * minus the height of the surface hit.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace tov {
namespace {

using testing::Body;

// Bit n of a mask selects layer n, so this one matches the objects that SetUp puts on layer 9.
constexpr uint32_t kPickLayer = 1u << 9;

class RaycastTest : public testing::PhysicsTest {
 protected:
  // A floor on layer 0, a kinematic crate on layer 9 whose top is at y = 1.5, and a trigger
  // above it that rays pass through.
  void SetUp() override {
    LoadScene("Rays", [&](Scene& s) {
      Floor(s);
      crate = Box(s, "Crate", {0, 1, 0}, Body::Kinematic);
      crate->layer = 9;
      // Spans y = 2.5 to 3.5 on the crate's own layer: a ray that counted triggers would stop at
      // 6.5 instead of reaching the crate at 8.5.
      GameObject* zone = Box(s, "Zone", {0, 3, 0}, Body::None, true);
      zone->layer = 9;
    });
    Steps(1);
  }

  bool Down(Vec3 from, RaycastHit& hit, float maxDistance, uint32_t mask) {
    return Physics::Raycast(from, {0, -1, 0}, hit, maxDistance, mask);
  }

  GameObject* crate = nullptr;
};

struct RayCase {
  const char* name;
  float maxDistance;
  uint32_t mask;
  const char* hitName;  // nullptr: no hit
  float distance;
};

TEST_F(RaycastTest, HitsTheClosestColliderOnTheMaskedLayersWithinReach) {
  // The reaches 8.4 and 8.6 lie on either side of the crate's distance, 10 - 1.5 = 8.5. With mask
  // 1 the crate is skipped and the floor at y = 0 answers.
  const std::vector<RayCase> cases = {
      {"pick layer", 100, kPickLayer, "Crate", 8.5f},
      {"default layer only", 100, 1u, "Floor", 10.0f},
      {"all layers", kInfiniteDistance, kAllLayers, "Crate", 8.5f},
      {"no layer", 100, 0u, nullptr, 0},
      {"too short", 8.4f, kPickLayer, nullptr, 0},
      {"just long enough", 8.6f, kPickLayer, "Crate", 8.5f},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    bool got = Down({0, 10, 0}, hit, c.maxDistance, c.mask);
    ASSERT_EQ(got, c.hitName != nullptr);
    if (!got) continue;
    EXPECT_EQ(hit.gameObject->name, c.hitName);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit.point.y, 10 - c.distance, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  }
}

TEST_F(RaycastTest, HitNamesColliderObjectAndBody) {
  RaycastHit hit;
  ASSERT_TRUE(Down({0.2f, 10, 0.1f}, hit, 100, kPickLayer));
  EXPECT_EQ(hit.collider.get(), crate->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.gameObject.get(), crate);
  EXPECT_EQ(hit.rigidbody.get(), crate->GetComponent<Rigidbody>());
  EXPECT_NEAR(hit.point.x, 0.2f, 1e-4f);
  // The hit's references must turn empty once the object is gone. Destroy leaves the object alive
  // until the frame ends, so a frame has to run before they are checked.
  Destroy(crate);
  RunFrames(1);
  EXPECT_FALSE(hit.gameObject);
  EXPECT_FALSE(hit.collider);
}

TEST_F(RaycastTest, LayerAndPositionChangesCountForTheNextCastWithoutAStep) {
  RaycastHit hit;
  crate->layer = 0;  // play blocked
  EXPECT_FALSE(Down({0, 10, 0}, hit, 100, kPickLayer));
  crate->layer = 9;
  EXPECT_TRUE(Down({0, 10, 0}, hit, 100, kPickLayer));
  // The zone stays behind at x = 0 on the pick layer, but as a trigger it leaves that column empty
  // for the ray.
  crate->SetPosition({5, 1, 0});
  EXPECT_FALSE(Down({0, 10, 0}, hit, 100, kPickLayer));
  ASSERT_TRUE(Down({5, 10, 0}, hit, 100, kPickLayer));
  EXPECT_EQ(hit.gameObject.get(), crate);
}

TEST_F(RaycastTest, FallingBodyIsHitWhereItIsNow) {
  GameObject* ball = engine->activeScene()->CreateObject("Ball");
  ball->SetPosition({-4, 6, 0});
  ball->AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.25f});
  ball->AddComponent<Rigidbody>();
  RunSeconds(0.5f);  // falling at about 5 units a second
  RaycastHit hit;
  // Aimed at the ball's present height, the ray meets the sphere head on at 5 - 0.25 = 4.75. A
  // collider lagging behind by more than about 0.02 in height would be hit off centre, beyond the
  // tolerance.
  ASSERT_TRUE(Physics::Raycast({-4, ball->position().y, -5}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject.get(), ball);
  EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
}

}  // namespace
}  // namespace tov
