/*
 * Checks rigid bodies and their colliders by running the real physics world and reading back
 * heights, velocities and log lines. A test builds its objects inside the LoadScene callback, lets
 * time pass in steps, frames or seconds, and then compares transforms with values worked out from
 * the shapes. Resting heights are compared with a tolerance, while bodies that were taken away
 * must stay exactly where they stopped.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/core/log.h"

namespace tov {
namespace {

using testing::Body;

class BodiesTest : public testing::PhysicsTest {};

struct RestCase {
  const char* name;
  // Adds the collider, and a scale where the case needs one; the test itself adds the Rigidbody
  // afterwards.
  std::function<void(GameObject*)> setup;
  float restY;  // object's height once at rest on the floor
};

TEST_F(BodiesTest, BodiesFallAndComeToRestOnAStaticBox) {
  const std::vector<Vec3> cube = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                                  {0.5f, 0.5f, -0.5f},   {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},
                                  {-0.5f, 0.5f, 0.5f},   {0.5f, 0.5f, 0.5f}};
  // The floor's top is at height 0, so restY is the distance from the object's origin down to the
  // lowest point of its shape. The cylinder gives 0.6 / 2 = 0.3, and the capsule lying along x
  // rests on its radius. The off-centre box has its bottom at 1 - 0.5 = 0.5 above the origin, so
  // the origin ends up at -0.5, below the floor.
  const std::vector<RestCase> cases = {
      {"box", [](GameObject* o) { o->AddComponent<BoxCollider>(); }, 0.5f},
      {"sphere", [](GameObject* o) { o->AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.3f}); }, 0.3f},
      {"lying capsule",
       [](GameObject* o) { o->AddComponent<CapsuleCollider>(CapsuleColliderDef{.radius = 0.25f, .direction = 0}); },
       0.25f},
      {"cylinder",
       [](GameObject* o) { o->AddComponent<CylinderCollider>(CylinderColliderDef{.radius = 0.5f, .height = 0.6f}); },
       0.3f},
      // Bullet keeps a margin of 0.04 around hulls.
      {"hull", [&](GameObject* o) { o->AddComponent<ConvexHullCollider>(ConvexHullColliderDef{.points = cube}); },
       0.54f},
      {"scaled box",
       [](GameObject* o) {
         // A unit box at scale 2 is 2 high, so its centre rests at 1.0.
         o->SetLocalScale({2, 2, 2});
         o->AddComponent<BoxCollider>();
       },
       1.0f},
      {"sphere under non-uniform scale",
       [](GameObject* o) {
         // A sphere stays round under uneven scale and takes the largest axis: 0.5 * 3 = 1.5.
         o->SetLocalScale({1, 3, 1});
         o->AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.5f});
       },
       1.5f},
      {"box off centre",
       [](GameObject* o) { o->AddComponent<BoxCollider>(BoxColliderDef{.center = {0, 1, 0}}); }, -0.5f},
  };
  std::vector<Ref<Rigidbody>> bodies;
  LoadScene("Rest", [&](Scene& s) {
    Floor(s);
    for (size_t i = 0; i < cases.size(); ++i) {
      GameObject* o = s.CreateObject(cases[i].name);
      // Eight cases, 2.5 apart, stand at x = -8 up to 9.5, each starting at height 3. The same
      // formula is used below to check that a body came down where it started.
      o->SetPosition({static_cast<float>(i) * 2.5f - 8, 3, 0});
      cases[i].setup(o);
      bodies.emplace_back(o->AddComponent<Rigidbody>());
    }
  });
  // Long enough to see the bodies in mid-air. Free fall at 9.81 would give a speed of about 2.9
  // and a drop of about 0.44 from 3, within both limits below.
  RunSeconds(0.3f);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_LT(bodies[i]->gameObject()->position().y, 2.7f);
    EXPECT_LT(bodies[i]->velocity().y, -2.0f);
  }
  RunSeconds(4.0f);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    GameObject* o = bodies[i]->gameObject();
    EXPECT_NEAR(o->position().y, cases[i].restY, 0.03f);
    EXPECT_NEAR(o->position().x, static_cast<float>(i) * 2.5f - 8, 0.3f);  // landing may roll a little
    EXPECT_TRUE(bodies[i]->IsSleeping());
  }
  // Counts over the whole world, so a body kept awake outside the list would show here.
  EXPECT_EQ(engine->Module<PhysicsWorld>().AwakeBodyCount(), 0u);
}

TEST_F(BodiesTest, BodyTakenOffStopsAtOnceAndANewOneFallsAgain) {
  GameObject* o = nullptr;
  LoadScene("Swap", [&](Scene& s) {
    Floor(s);
    o = Box(s, "Crate", {0, 4, 0}, Body::Dynamic);
  });
  RunSeconds(0.3f);
  // The Ref turns null once its component is gone, which the checks below use to tell "removed"
  // from "destroyed".
  Ref<Rigidbody> old = Rigidbody::Of(o);
  ASSERT_TRUE(old);
  EXPECT_TRUE(Rigidbody::RemoveFrom(o));
  EXPECT_EQ(Rigidbody::Of(o), nullptr);
  EXPECT_FALSE(Rigidbody::RemoveFrom(o));
  // Right after removal the component still exists but is marked, and Of no longer finds it. That
  // lets a new body be added without meeting the old one.
  EXPECT_TRUE(old->removed());
  Vec3 heldAt = o->position();
  RunFrames(20);
  EXPECT_FALSE(old);  // the component went at the end of its frame
  EXPECT_EQ(o->GetComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(o->position(), heldAt);

  Rigidbody* fresh = Rigidbody::AddTo(o);
  EXPECT_EQ(Rigidbody::AddTo(o), fresh);  // an object keeps at most one body
  RunSeconds(3.0f);
  // The crate had stopped in mid-air, so reaching 0.5 proves that the new body falls and collides.
  EXPECT_NEAR(o->position().y, 0.5f, 0.03f);
}

TEST_F(BodiesTest, DestroyedBodyActsUntilTheEndOfItsFrame) {
  GameObject* o = nullptr;
  LoadScene("Destroy", [&](Scene& s) { o = Box(s, "Crate", {0, 4, 0}, Body::Dynamic); });
  RunSeconds(0.3f);
  // Unlike RemoveFrom, a plain Destroy leaves the body at work until its frame ends.
  Destroy(Rigidbody::Of(o));
  float before = o->position().y;
  RunFrames(1, kStep);  // this frame's step still moves it
  EXPECT_LT(o->position().y, before);
  EXPECT_EQ(o->GetComponent<Rigidbody>(), nullptr);
  Vec3 stopped = o->position();
  RunFrames(10);
  EXPECT_EQ(o->position(), stopped);
}

TEST_F(BodiesTest, ScaleChangedAtRunTimeResizesTheShape) {
  GameObject* o = nullptr;
  LoadScene("Grow", [&](Scene& s) {
    Floor(s);
    o = Box(s, "Crate", {0, 0.5f, 0}, Body::Dynamic);
  });
  RunSeconds(1.0f);
  ASSERT_NEAR(o->position().y, 0.5f, 0.03f);
  // Doubling the scale makes the crate 2 high while its centre is still near 0.5, so it overlaps
  // the floor and must be pushed up to 1.0.
  o->SetLocalScale({2, 2, 2});
  RunSeconds(2.0f);
  EXPECT_NEAR(o->position().y, 1.0f, 0.03f);
}

TEST_F(BodiesTest, ForceActsForOneStepAndCallsAddUp) {
  Rigidbody* body = nullptr;
  LoadScene("Push", [&](Scene& s) {
    GameObject* o = Box(s, "Puck", {0, 5, 0}, Body::None);
    // Gravity is off so that the two forces are all that changes the velocity.
    body = o->AddComponent<Rigidbody>(RigidbodyDef{.mass = 2, .useGravity = false});
  });
  Steps(1);
  body->AddForce({10, 0, 0});
  body->AddForce({10, 0, 0});
  Steps(1);
  // a = F / m over one step of 0.02 s
  EXPECT_NEAR(body->velocity().x, 20.0f / 2.0f * kStep, 1e-5f);
  Steps(5);
  // Still (10 + 10) / 2 * 0.02 = 0.2 after five more steps: the forces were used up in one step,
  // and nothing slows the body.
  EXPECT_NEAR(body->velocity().x, 0.2f, 1e-5f);
  body->SetVelocity({0, 0, 0});
  // Setting the velocity must not bring back the earlier forces; the body stays exactly still.
  Steps(3);
  EXPECT_EQ(body->velocity(), (Vec3{0, 0, 0}));
}

TEST_F(BodiesTest, KinematicBodyIsMovedByItsTransformAndPushesBodies) {
  GameObject* lift = nullptr;
  GameObject* ball = nullptr;
  LoadScene("Lift", [&](Scene& s) {
    lift = Box(s, "Lift", {0, -0.1f, 0}, Body::Kinematic);
    ball = s.CreateObject("Ball");
    // The ball's underside is at 0.9 - 0.4 = 0.5 and the lift's top at -0.1 + 0.5 = 0.4, so they
    // start 0.1 apart.
    ball->SetPosition({0, 0.9f, 0});
    ball->AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.4f});
    ball->AddComponent<Rigidbody>(RigidbodyDef{.useGravity = false});
  });
  // No gravity anywhere: only the lift, raised by code, can move the ball.
  for (int i = 1; i <= 50; ++i) {
    lift->SetPosition({0, -0.1f + 0.02f * static_cast<float>(i), 0});
    Steps(1);
  }
  // The same arithmetic as in the loop's last pass, so exact equality holds as long as physics
  // doesn't move the kinematic body itself.
  EXPECT_EQ(lift->position(), (Vec3{0, -0.1f + 0.02f * 50, 0}));
  // The lift ends at 0.9 with its top at 1.4, so a ball resting on it has its centre near 1.8. The
  // limit of 1.7 leaves room for slight overlap.
  EXPECT_GT(ball->position().y, 0.9f + 0.8f);
}

TEST_F(BodiesTest, UnusableShapesAreLoggedAndLeftOut) {
  LoadScene("Bad", [&](Scene& s) {
    GameObject* o = s.CreateObject("Broken");
    o->AddComponent<BoxCollider>(BoxColliderDef{.size = {1, -1, 1}});
    o->AddComponent<ConvexHullCollider>();
    o->AddComponent<Rigidbody>();
  });
  Steps(1);
  auto lines = Log::Lines();
  // Further lines are allowed, but the first two must name the bad colliders in the order they
  // were added.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "physics: collider on \"Broken\" left out: size must be positive");
  EXPECT_EQ(lines[1], "physics: collider on \"Broken\" left out: no points");
  Steps(10);  // the body has no shape and just falls
  EXPECT_LT(engine->activeScene()->FindRoot("Broken")->position().y, 0.0f);
}

}  // namespace
}  // namespace tov
