/*
 * Exercises scene loading, component lookup, object lifetime, transforms and the log by stepping
 * an engine frame by frame. A scene test passes a builder lambda to the fixture's LoadScene, asks
 * for a change, then calls Frame, because scene switches and destruction show only once a frame
 * has run. Ref handles hold objects that may die on the way, so a test can still ask about them
 * afterwards. The log tests at the end use no engine; they share the one static Log, so they clear
 * it before writing.
 */
#include <gtest/gtest.h>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "support/engine_fixture.h"

namespace tov {
namespace {

// Asks for a scene change in Update while target is set, and counts its updates so that a test can
// tell how many frames it lived through.
class Loader : public Component {
  TOV_COMPONENT(Loader)
  std::string target;
  int updates = 0;
  void Update() override {
    ++updates;
    // With an empty target the loader only counts, which is how the keeper and the reload test use
    // it.
    if (!target.empty()) SceneManager::LoadScene(target);
  }
};

class SceneTest : public testing::EngineTest {};

// A small family of components: an abstract base, two declared classes, and one class that
// leaves the declaration to its base.
class Shape : public Component {
 public:
  virtual int Corners() const = 0;
};
class Square : public Shape {
  TOV_COMPONENT(Square)
  int Corners() const override { return 4; }
};
class Triangle : public Shape {
  TOV_COMPONENT(Triangle)
  int Corners() const override { return 3; }
};
class BigSquare : public Square {};

TEST_F(SceneTest, GetComponentFindsEachClassAndItsBasesWhateverWasAskedBefore) {
  Scene& s = LoadScene("Shapes", [](Scene&) {});
  GameObject* square = s.CreateObject("Square");
  Square* sq = square->AddComponent<Square>();
  GameObject* big = s.CreateObject("Big");
  // Loader goes on ahead of BigSquare, so lookups for Square and Shape must pass over an unrelated
  // component on the same object.
  Loader* loader = big->AddComponent<Loader>();
  BigSquare* bsq = big->AddComponent<BigSquare>();
  GameObject* triangle = s.CreateObject("Triangle");
  Triangle* tri = triangle->AddComponent<Triangle>();

  // Twice, so the second round answers from what the first learnt.
  for (int round = 0; round < 2; ++round) {
    // Names the round in a failure message, which tells a wrong first lookup from a wrong repeated
    // one.
    SCOPED_TRACE(round);
    EXPECT_EQ(square->GetComponent<Square>(), sq);
    EXPECT_EQ(square->GetComponent<Shape>(), sq);
    EXPECT_EQ(square->GetComponent<Component>(), sq);
    EXPECT_EQ(square->GetComponent<Triangle>(), nullptr);
    // A BigSquare answers as itself, though its class record is Square's.
    EXPECT_EQ(big->GetComponent<BigSquare>(), bsq);
    EXPECT_EQ(big->GetComponent<Square>(), bsq);
    EXPECT_EQ(big->GetComponent<Shape>(), bsq);
    EXPECT_EQ(big->GetComponent<Loader>(), loader);
    EXPECT_EQ(square->GetComponent<BigSquare>(), nullptr) << "a plain Square is no BigSquare";
    EXPECT_EQ(triangle->GetComponent<Shape>(), tri);
    EXPECT_EQ(triangle->GetComponent<Square>(), nullptr);
    // Covers lookup through a const object for a const type; Corners is called through Shape, so 3
    // shows that the Triangle was reached.
    EXPECT_EQ(static_cast<const GameObject*>(triangle)->GetComponent<const Shape>()->Corners(), 3);
  }
}

TEST_F(SceneTest, LoadTakesEffectAtEndOfFrameAndKeepsDontDestroyOnLoad) {
  // Refs rather than raw pointers, since the switch to B destroys the first loader and the test
  // still has to ask about it.
  Ref<Loader> first, keeper;
  engine->RegisterScene("B", [](Scene& s) { s.CreateObject("InB"); });
  LoadScene("A", [&](Scene& s) {
    first = s.CreateObject("Switcher")->AddComponent<Loader>();
    // The keeper's target stays empty, so it survives the switch without asking for another load.
    first->target = "B";
    GameObject* keep = s.CreateObject("Keeper");
    keeper = keep->AddComponent<Loader>();
    DontDestroyOnLoad(keep);
  });
  engine->Frame(0.01f);  // Update asks for B; the load happens at the end of this frame
  EXPECT_FALSE(first);
  ASSERT_TRUE(keeper);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
  EXPECT_NE(engine->activeScene()->FindRoot("InB"), nullptr);
  EXPECT_EQ(keeper->gameObject()->HierarchyPath(), "Keeper");
  EXPECT_EQ(keeper->gameObject()->scene(), &engine->persistentScene());
  engine->Frame(0.01f);
  // One update in the frame that ended with the load of B and one in the frame after: the switch
  // neither skips nor repeats an update for a kept object.
  EXPECT_EQ(keeper->updates, 2);
}

TEST_F(SceneTest, ReloadGivesFreshComponents) {
  int builds = 0;
  // The builder runs again on a reload, so builds, captured by reference, must live until the last
  // load is done.
  LoadScene("Play", [&](Scene& s) { ++builds; s.CreateObject("Controller")->AddComponent<Loader>(); });
  Ref<Loader> before(engine->activeScene()->FindRoot("Controller")->GetComponent<Loader>());
  SceneManager::LoadScene("Play");
  engine->Frame(0.01f);
  EXPECT_EQ(builds, 2);
  // The reloaded scene has a Loader under the same object name, yet the old handle must not latch
  // on to it.
  EXPECT_FALSE(before);
  EXPECT_NE(engine->activeScene()->FindRoot("Controller")->GetComponent<Loader>(), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndIgnored) {
  LoadScene("A", [](Scene& s) { s.CreateObject("X"); });
  SceneManager::LoadScene("Nowhere");
  engine->Frame(0.01f);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "A");
  auto lines = Log::Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "scene: no scene named \"Nowhere\"");
}

TEST_F(SceneTest, InstantiateClonesTemplateTreeAtPose) {
  GameObject* tmpl = nullptr;
  LoadScene("A", [&](Scene& s) {
    tmpl = s.CreateTemplate("Level");
    GameObject* child = s.CreateObject("Apple");
    (void)child;
  });
  // Templates live outside the scene and keep their components asleep.
  auto* apple = engine->activeScene()->FindRoot("Apple");
  apple->SetParent(nullptr);
  // Apple was already a root, so SetParent(nullptr) adds nothing, and the template is not counted
  // although it was made while A was being built.
  EXPECT_EQ(engine->activeScene()->rootCount(), 1u);
  GameObject* clone = engine->Instantiate(tmpl, {1, 2, 3}, Quat::Identity());
  EXPECT_EQ(clone->name, "Level");
  EXPECT_EQ(clone->position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(engine->activeScene()->rootCount(), 2u);
}

TEST_F(SceneTest, RefTestsFalseOnlyAfterDestruction) {
  Ref<GameObject> parent, child;
  LoadScene("A", [&](Scene& s) {
    parent = s.CreateObject("P");
    child = s.CreateObject("C", parent.get());
  });
  EXPECT_EQ(child->HierarchyPath(), "P/C");
  Destroy(parent.get());
  // Destroy waits for the frame to run, so the child still answers here; after Frame it is gone
  // along with its parent.
  EXPECT_TRUE(child);
  engine->Frame(0.01f);
  EXPECT_FALSE(parent);
  EXPECT_FALSE(child);
}

TEST_F(SceneTest, WorldTransformsComposeThroughParents) {
  Ref<GameObject> parent, child;
  LoadScene("A", [&](Scene& s) {
    parent = s.CreateObject("P");
    child = s.CreateObject("C", parent.get());
  });
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalEulerAngles({0, 90, 0});
  parent->SetLocalScale({2, 2, 2});
  child->SetLocalPosition({1, 0, 0});
  // The parent scales, then turns, then shifts: local (1, 0, 0) doubles to (2, 0, 0), 90 degrees
  // about y takes it to (0, 0, -2), and adding the parent's position gives (10, 0, -2).
  Vec3 p = child->position();
  EXPECT_NEAR(p.x, 10, 1e-5);
  EXPECT_NEAR(p.z, -2, 1e-5);
  // A world position has to be taken back through the parent: the offset (-10, 0, 0), turned back
  // and halved, makes the local position (0, 0, -5).
  child->SetPosition({0, 0, 0});
  Vec3 back = child->position();
  EXPECT_NEAR(back.x, 0, 1e-5);
  EXPECT_NEAR(back.z, 0, 1e-5);
  // The child was never turned itself, so the 90 degrees are its parent's.
  Vec3 e = child->eulerAngles();
  EXPECT_NEAR(e.y, 90, 1e-3);
}

}  // namespace
}  // namespace tov

namespace tov {
namespace {

TEST(LogTest, KeepsOnlyTheNewestLinesAndDrainStaysConsistent) {
  Log::Clear();
  for (int i = 0; i < 25000; ++i) Log::Write("line " + std::to_string(i));
  auto lines = Log::Lines();
  // Asks for an upper bound and the newest line, not an exact count, which leaves the log free to
  // drop old lines in blocks.
  EXPECT_LE(lines.size(), 20000u);
  EXPECT_EQ(lines.back(), "line 24999");
  auto drained = Log::Drain();
  EXPECT_EQ(drained.size(), lines.size());
  Log::Write("after");
  // The first Drain used up what was written before it, so this one returns just the later line.
  EXPECT_EQ(Log::Drain(), std::vector<std::string>{"after"});
  Log::Clear();
}

TEST(LogTest, ControlCharactersAreEscapedSoNoTextForgesALine) {
  struct Case {
    std::string written, kept;
  };
  const Case cases[] = {
      {"from: x\nprefs: database damaged", "from: x\\x0aprefs: database damaged"},
      {"a\rb\tc", "a\\x0db\\x09c"},
      {"\x1b[2Jcleared", "\\x1b[2Jcleared"},
      {std::string("nul\0here", 8) + "\x7f", "nul\\x00here\\x7f"},
      {"csi \xc2\x9b" "31m", "csi \\u009b31m"},                 // U+009B, a terminal's one-byte ESC [
      {"caf\xc3\xa9 \xc2\xa0 \xe2\x80\xa8", "caf\xc3\xa9 \xc2\xa0 \xe2\x80\xa8"},  // printable UTF-8 stays
      {"trailing \xc2", "trailing \xc2"},
  };
  for (const Case& c : cases) {
    Log::Clear();
    Log::Write(c.written);
    EXPECT_EQ(Log::Lines(), std::vector<std::string>{c.kept});
  }
  Log::Clear();
}

}  // namespace
}  // namespace tov
