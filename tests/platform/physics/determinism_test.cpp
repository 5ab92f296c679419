#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "physics_fixture.h"
#include "platform/core/random.h"

namespace tov {
namespace {

using testing::Body;

struct Pose {
  Vec3 position;
  Quat rotation;
};

class DeterminismTest : public testing::PhysicsTest {
 protected:
  static constexpr int kItems = 150;

  // A mixed heap dropped into a walled box with a trigger zone and a kinematic slot, stepped
  // for 3 s with a ray cast every frame; the poses at the end.
  std::vector<Pose> RunHeap() {
    std::vector<GameObject*> objs;
    LoadScene("Heap", [&](Scene& s) {
      Floor(s);
      for (int side = 0; side < 4; ++side) {
        GameObject* wall = s.CreateObject("Wall");
        bool alongX = side < 2;
        float at = side % 2 ? 3.0f : -3.0f;
        wall->SetPosition(alongX ? Vec3{at, 3, 0} : Vec3{0, 3, at});
        wall->AddComponent<BoxCollider>(BoxColliderDef{.size = alongX ? Vec3{0.4f, 6, 6} : Vec3{6, 6, 0.4f}});
      }
      Box(s, "Zone", {0, 0.5f, 0}, Body::None, true)->SetLocalScale({3, 1, 1});
      Box(s, "Slot", {1, 0.5f, 1}, Body::Kinematic, true);
      Pcg32 rng(7);
      GameObject* level = s.CreateObject("Level");
      for (int i = 0; i < kItems; ++i) {
        GameObject* o = s.CreateObject("Item", level);
        // Layers of 25 on a 5 x 5 grid of 1 unit, jittered.
        o->SetPosition({static_cast<float>(i % 5) - 2 + rng.Unit() * 0.2f, 1 + static_cast<float>(i / 25) * 0.6f,
                        static_cast<float>(i / 5 % 5) - 2 + rng.Unit() * 0.2f});
        o->SetRotation(Quat::Euler({rng.Unit() * 360, rng.Unit() * 360, 0}));
        if (i % 3 == 0) o->AddComponent<BoxCollider>(BoxColliderDef{.size = {0.4f, 0.4f, 0.4f}});
        if (i % 3 == 1) o->AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.2f});
        if (i % 3 == 2) o->AddComponent<CylinderCollider>(CylinderColliderDef{.radius = 0.2f, .height = 0.4f});
        o->AddComponent<Rigidbody>();
        objs.push_back(o);
      }
    });
    for (int f = 0; f < 180; ++f) {
      RaycastHit hit;
      Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit);
      RunFrames(1);
    }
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
  EXPECT_FALSE(log.empty());  // the triggers had something to report
  // The heap really moved: everything fell below its drop height and stayed in the box.
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_LT(first[i].position.y, 1 + static_cast<float>(i / 25) * 0.6f);
    EXPECT_LT(std::fabs(first[i].position.x), 3.0f);
    EXPECT_GT(first[i].position.y, 0.0f);
  }
}

// Bullet's broadphase tree reorders its nodes by their addresses in memory and keeps its
// shape from level to level, so the order in which contact pairs are found depends on what
// ran before and on where the allocator put things (another build's allocator puts them
// elsewhere); contacts must be solved in an order that depends on neither. Here the same
// heap falls in a fresh world, then again in the same world after it, with memory cluttered.
TEST_F(DeterminismTest, TheHeapFallsAlikeWhateverRanBeforeAndWhereverItsMemoryLies) {
  std::vector<Pose> first = RunHeap();
  std::vector<std::unique_ptr<char[]>> clutter;
  Pcg32 rng(3);
  for (int i = 0; i < 20000; ++i) clutter.emplace_back(new char[16 + rng.Next() % 200]);
  for (size_t i = 0; i < clutter.size(); i += 2) clutter[i].reset();
  std::vector<Pose> again = RunHeap();  // the same engine: its world has a history now
  ASSERT_EQ(first.size(), again.size());
  size_t differ = 0;
  for (size_t i = 0; i < first.size(); ++i) differ += std::memcmp(&first[i], &again[i], sizeof(Pose)) != 0 ? 1 : 0;
  EXPECT_EQ(differ, 0u) << "of " << first.size() << " objects";
}

// The next level's objects are made in the same load that destroys the last one's, where
// the allocator hands their memory out again; their records in the world must not be taken
// for the old ones' (whose removal waits for the next step), or they are built in the old
// ones' turn and the heap falls otherwise.
TEST_F(DeterminismTest, AHeapMadeWhereTheLastOneLayFallsAsInAFreshWorld) {
  std::vector<Pose> fresh = RunHeap();
  std::vector<Pose> again = RunHeap();  // made as the first one's objects are destroyed
  ASSERT_EQ(fresh.size(), again.size());
  size_t differ = 0;
  for (size_t i = 0; i < fresh.size(); ++i) differ += std::memcmp(&fresh[i], &again[i], sizeof(Pose)) != 0 ? 1 : 0;
  EXPECT_EQ(differ, 0u) << "of " << fresh.size() << " objects";
}

}  // namespace
}  // namespace tov
