#include <gtest/gtest.h>

#include <cstring>

#include "physics_fixture.h"
#include "platform/core/random.h"

namespace tov {
namespace {

struct Pose {
  Vec3 position;
  Quat rotation;
};

class DeterminismTest : public testing::PhysicsTest {
 protected:
  // A mixed heap dropped into a walled box, stepped for 3 s; the poses at the end.
  std::vector<Pose> RunHeap() {
    std::vector<GameObject*> objs;
    LoadScene("Heap", [&](Scene& s) {
      Floor(s);
      for (int side = 0; side < 4; ++side) {
        GameObject* wall = s.CreateObject("Wall");
        bool alongX = side < 2;
        float at = side % 2 ? 2.0f : -2.0f;
        wall->SetPosition(alongX ? Vec3{at, 2, 0} : Vec3{0, 2, at});
        wall->AddComponent<BoxCollider>(BoxColliderDef{.size = alongX ? Vec3{0.4f, 4, 4} : Vec3{4, 4, 0.4f}});
      }
      Pcg32 rng(7);
      GameObject* level = s.CreateObject("Level");
      for (int i = 0; i < 40; ++i) {
        GameObject* o = s.CreateObject("Item", level);
        o->SetPosition({rng.Unit() * 2 - 1, 1 + static_cast<float>(i) * 0.3f, rng.Unit() * 2 - 1});
        o->SetRotation(Quat::Euler({rng.Unit() * 360, rng.Unit() * 360, 0}));
        if (i % 3 == 0) o->AddComponent<BoxCollider>(BoxColliderDef{.size = {0.4f, 0.4f, 0.4f}});
        if (i % 3 == 1) o->AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.2f});
        if (i % 3 == 2) o->AddComponent<CylinderCollider>(CylinderColliderDef{.radius = 0.2f, .height = 0.4f});
        o->AddComponent<Rigidbody>();
        objs.push_back(o);
      }
    });
    RunSeconds(3.0f);
    std::vector<Pose> poses;
    for (GameObject* o : objs) poses.push_back({o->position(), o->rotation()});
    return poses;
  }
};

TEST_F(DeterminismTest, TwoIdenticalWorldsEndBitIdentical) {
  std::vector<Pose> first = RunHeap();
  engine.reset();
  engine = std::make_unique<Engine>();
  std::vector<Pose> second = RunHeap();
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Pose)), 0);
  // The heap really moved: everything fell below its drop height and stayed in the box.
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_LT(first[i].position.y, 1 + static_cast<float>(i) * 0.3f);
    EXPECT_LT(std::fabs(first[i].position.x), 2.0f);
    EXPECT_GT(first[i].position.y, 0.0f);
  }
}

}  // namespace
}  // namespace tov
