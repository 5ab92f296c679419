/*
 * Checks which shapes the 2D colliders count as overlapping and when a trigger reports an exit.
 * The scene tests build objects inside LoadScene, change them from code, then run one fixed step
 * so that the change shows up as lines in the fixture's shared log, written by the ExitLog
 * components. The overlap table runs no step and puts each pair of shapes straight to
 * Collider2D::Overlap.
 */
#include <gtest/gtest.h>

#include "platform/physics/collider_2d.h"
#include "support/engine_fixture.h"

namespace tov {
namespace {

// Needs its log set before an exit can arrive, as the pointer is used unchecked.
class ExitLog : public Component {
  TOV_COMPONENT(ExitLog)
  std::vector<std::string>* log = nullptr;
  void OnTriggerExit2D(Collider2D& other) override { log->push_back(gameObject()->name + " exit " + other.gameObject()->name); }
};

class Collider2DTest : public testing::EngineTest {
 protected:
  void RunStep() { RunFrames(1, Engine::kFixedStep); }
  std::vector<std::string> log;
};

TEST_F(Collider2DTest, PegLeavingThePointerReportsExitToBothOnce) {
  GameObject* peg = nullptr;
  LoadScene("Wheel", [&](Scene& s) {
    GameObject* pointer = s.CreateObject("Pointer");
    pointer->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {1, 1}, .isTrigger = true});
    pointer->AddComponent<ExitLog>()->log = &log;
    GameObject* wheel = s.CreateObject("Wheel");
    peg = s.CreateObject("Peg", wheel);
    peg->SetLocalPosition({0, 0.6f, 0});
    peg->AddComponent<CircleCollider2D>(CircleCollider2DDef{.radius = 0.25f});
    peg->AddComponent<ExitLog>()->log = &log;
  });
  RunStep();
  GameObject* wheel = peg->parent();
  // At 30 degrees the peg's centre is at about (-0.3, 0.52), 0.02 above the pointer's top face.
  wheel->SetLocalEulerAngles({0, 0, 30});  // the peg turns with the wheel, still inside
  RunStep();
  EXPECT_TRUE(log.empty());
  wheel->SetLocalEulerAngles({0, 0, 90});  // now at (-0.6, 0): 0.1 from the edge, still in
  RunStep();
  EXPECT_TRUE(log.empty());
  // The wheel's scale acts on the peg's offset and radius alike. Its centre is now 0.7 from the
  // pointer's edge at x = -0.5, more than the radius of 0.5.
  wheel->SetLocalScale({2, 2, 1});  // peg at (-1.2, 0), radius 0.5: out
  RunStep();
  EXPECT_EQ(log, (std::vector<std::string>{"Pointer exit Peg", "Peg exit Pointer"}));
  RunStep();
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(Collider2DTest, DisabledColliderLeavesWithoutReport) {
  GameObject* peg = nullptr;
  LoadScene("Quiet", [&](Scene& s) {
    GameObject* pointer = s.CreateObject("Pointer");
    pointer->AddComponent<CircleCollider2D>(CircleCollider2DDef{.radius = 0.5f, .isTrigger = true});
    pointer->AddComponent<ExitLog>()->log = &log;
    peg = s.CreateObject("Peg");
    peg->AddComponent<BoxCollider2D>();
  });
  RunStep();
  peg->GetComponent<BoxCollider2D>()->SetEnabled(false);
  RunStep();
  // Moved while disabled, so the pair is apart when the collider comes back. If the overlap of the
  // first step were still remembered, the next step would report an exit.
  peg->SetPosition({5, 0, 0});
  peg->GetComponent<BoxCollider2D>()->SetEnabled(true);
  RunStep();
  EXPECT_TRUE(log.empty());
}

struct OverlapCase {
  const char* name;
  Vec3 position;   // of the second shape
  float rotation;  // of the second shape, degrees about z
  bool circle;     // second shape is a circle of radius 0.5, else a unit box
  bool overlap;
};

TEST_F(Collider2DTest, OverlapMathAgainstAUnitBox) {
  // A box turned by 45 degrees reaches 0.707 along x: from 1.2 it gets to 0.493, inside the face
  // at 0.5, but from 1.25 only to 0.543. At (1.2, 1.2) the shapes overlap along both x and y, and
  // only the turned box's own axes show the gap. The circle off the corner is 0.566 from it,
  // beyond its radius of 0.5.
  const std::vector<OverlapCase> cases = {
      {"boxes touching edges", {1, 0, 0}, 0, false, false},
      {"boxes overlapping", {0.9f, 0.9f, 0}, 0, false, true},
      {"rotated box corner reaches in", {1.2f, 0, 0}, 45, false, true},
      {"rotated box corner short", {1.25f, 0, 0}, 45, false, false},
      {"rotated box diagonal gap", {1.2f, 1.2f, 0}, 45, false, false},
      {"circle near face", {0.95f, 0, 0}, 0, true, true},
      {"circle off corner", {0.9f, 0.9f, 0}, 0, true, false},
      {"circle inside", {0.1f, 0, 0}, 0, true, true},
  };
  std::vector<Collider2D*> seconds;
  Collider2D* box = nullptr;
  LoadScene("Math", [&](Scene& s) {
    box = s.CreateObject("Box")->AddComponent<BoxCollider2D>();
    for (const OverlapCase& c : cases) {
      GameObject* o = s.CreateObject(c.name);
      o->SetPosition(c.position);
      o->SetLocalEulerAngles({0, 0, c.rotation});
      if (c.circle) seconds.push_back(o->AddComponent<CircleCollider2D>());
      else seconds.push_back(o->AddComponent<BoxCollider2D>());
    }
  });
  // Both argument orders are asked, since the answer must not depend on which shape comes first.
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(Collider2D::Overlap(*box, *seconds[i]), cases[i].overlap) << cases[i].name;
    EXPECT_EQ(Collider2D::Overlap(*seconds[i], *box), cases[i].overlap) << cases[i].name;
  }
}

}  // namespace
}  // namespace tov
