// The frame order is a contract: these tests pin it down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/main_thread_queue.h"
#include "support/engine_fixture.h"

namespace tov {
namespace {

std::vector<std::string> gTrace;

// Records the physics step as its own entry, like a physics module would.
class TraceModule : public EngineModule {
 public:
  explicit TraceModule(Engine&) {}
  void OnFrameBegin() override { gTrace.push_back("input"); }
  void OnPhysicsStep(float) override { gTrace.push_back("physics"); }
  void OnTimeAdvanced(float) override { gTrace.push_back("tweens"); }
  void OnRender() override { gTrace.push_back("render"); }
  void OnApplicationHold(bool held) override { gTrace.push_back(held ? "hold" : "release"); }
  void OnHeldFrame(float) override { gTrace.push_back("held"); }
  void OnFrameEnd() override { gTrace.push_back("end"); }
};

// Asks for another module from inside its render hook, as a renderer asks for the input.
class LateModule : public EngineModule {
 public:
  explicit LateModule(Engine&) {}
  void OnRender() override { gTrace.push_back("late.render"); }
};
class AskingModule : public EngineModule {
 public:
  explicit AskingModule(Engine& e) : engine_(e) {}
  void OnRender() override {
    gTrace.push_back("asking.render");
    engine_.Module<LateModule>();
  }

 private:
  Engine& engine_;
};

class Tracer : public Component {
  TOV_COMPONENT(Tracer)
  std::string label = "t";
  void Awake() override { gTrace.push_back(label + ".awake"); }
  void OnEnable() override { gTrace.push_back(label + ".enable"); }
  void Start() override { gTrace.push_back(label + ".start"); }
  void Update() override { gTrace.push_back(label + ".update"); }
  void OnDisable() override { gTrace.push_back(label + ".disable"); }
  void OnDestroy() override { gTrace.push_back(label + ".destroy"); }
  void OnApplicationPause(bool paused) override { gTrace.push_back(label + (paused ? ".pause" : ".resume")); }
};

class FrameOrderTest : public testing::EngineTest {
 protected:
  void SetUp() override { gTrace.clear(); }
};

TEST_F(FrameOrderTest, OneFrameRunsStepsInOrder) {
  engine->Module<TraceModule>();
  GameObject* obj = nullptr;
  LoadScene("S", [&](Scene& s) {
    obj = s.CreateObject("A");
    obj->AddComponent<Tracer>();
  });
  Tracer* t = obj->GetComponent<Tracer>();
  Invoke(t, &Tracer::Start, 0.0f);  // a delayed call, due at once
  gTrace.clear();
  engine->Frame(0.02f);
  // One physics step for 0.02 s; the delayed call re-runs Start's body after updates.
  std::vector<std::string> want = {"input", "physics", "t.start", "t.update", "t.start", "tweens", "render", "end"};
  EXPECT_EQ(gTrace, want);
}

TEST_F(FrameOrderTest, AModuleCreatedInsideAHookJoinsThatHooksWalk) {
  engine->Module<AskingModule>();
  engine->Frame(0.02f);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"asking.render", "late.render"}));
}

TEST_F(FrameOrderTest, BuildWiresBeforeCreationHooksAndStartsBeforeFirstUpdate) {
  LoadScene("S", [&](Scene& s) {
    auto* a = s.CreateObject("A")->AddComponent<Tracer>();
    a->label = "a";  // set after AddComponent, before the creation hook
    auto* b = s.CreateObject("B")->AddComponent<Tracer>();
    b->label = "b";
  });
  EXPECT_EQ(gTrace, (std::vector<std::string>{"a.awake", "a.enable", "b.awake", "b.enable"}));
  gTrace.clear();
  engine->Frame(0.01f);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update"}));
}

// Asks for a scene load from its per-frame hook.
class SceneSwitcher : public Component {
  TOV_COMPONENT(SceneSwitcher)
  void Update() override {
    gTrace.push_back("switch.update");
    SceneManager::LoadScene("Next");
  }
};

TEST_F(FrameOrderTest, ASceneLoadedInAFrameStartsBeforeItIsDrawn) {
  engine->Module<TraceModule>();
  // The new scene's start hooks run before its first render; its per-frame hooks and its
  // first physics step wait for the next frame.
  engine->RegisterScene("Next", [](Scene& s) {
    s.CreateObject("A")->AddComponent<Tracer>()->label = "a";
    s.CreateObject("B")->AddComponent<Tracer>()->label = "b";
  });
  LoadScene("First", [](Scene& s) { s.CreateObject("Switch")->AddComponent<SceneSwitcher>(); });
  gTrace.clear();
  engine->Frame(0.01f);
  std::vector<std::string> want = {"input",   "switch.update", "tweens",  "a.awake", "a.enable", "b.awake",
                                   "b.enable", "a.start",       "b.start", "render",  "end"};
  EXPECT_EQ(gTrace, want);
  gTrace.clear();
  engine->Frame(0.01f);
  want = {"input", "physics", "a.update", "b.update", "tweens", "render", "end"};
  EXPECT_EQ(gTrace, want);
}

TEST_F(FrameOrderTest, PhysicsStepsFollowGameTimeAndStopAtTimeScaleZero) {
  engine->Module<TraceModule>();
  LoadScene("S", [](Scene& s) { s.CreateObject("A")->AddComponent<Tracer>(); });
  RunFrames(60, 1.0f / 60.0f);
  EXPECT_EQ(engine->physicsSteps(), 50u);  // 1 s of game time
  engine->SetTimeScale(0.0f);
  gTrace.clear();
  RunFrames(10);
  EXPECT_EQ(engine->physicsSteps(), 50u);
  // Per-frame hooks keep running while paused.
  EXPECT_EQ(std::count(gTrace.begin(), gTrace.end(), "t.update"), 10);
  engine->SetTimeScale(2.0f);
  engine->Frame(0.02f);
  EXPECT_EQ(engine->physicsSteps(), 52u);
}

TEST_F(FrameOrderTest, DestroyTakesEffectAtEndOfFrame) {
  GameObject* obj = nullptr;
  LoadScene("S", [&](Scene& s) { obj = s.CreateObject("A"); obj->AddComponent<Tracer>(); });
  Ref<GameObject> ref(obj);
  engine->Frame(0.01f);
  gTrace.clear();
  Destroy(obj);
  EXPECT_TRUE(ref);  // still there until the end of the frame
  engine->Frame(0.01f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"t.update", "t.disable", "t.destroy"}));
}

TEST_F(FrameOrderTest, DelayedDestroyCountsGameTime) {
  GameObject* obj = nullptr;
  LoadScene("S", [&](Scene& s) { obj = s.CreateObject("A"); });
  Ref<GameObject> ref(obj);
  Destroy(obj, 0.5f);
  RunFrames(29);  // 0.483 s
  EXPECT_TRUE(ref);
  engine->SetTimeScale(0.0f);
  RunFrames(100);
  EXPECT_TRUE(ref);
  engine->SetTimeScale(1.0f);
  RunFrames(2);
  EXPECT_FALSE(ref);
}

TEST_F(FrameOrderTest, InactiveObjectWakesOnFirstActivation) {
  GameObject* page = nullptr;
  LoadScene("S", [&](Scene& s) {
    page = s.CreateObject("Page");
    page->SetActive(false);
    page->AddComponent<Tracer>()->label = "p";
  });
  engine->Frame(0.01f);
  EXPECT_TRUE(gTrace.empty());
  page->SetActive(true);
  engine->Frame(0.01f);
  page->SetActive(false);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"p.awake", "p.enable", "p.start", "p.update", "p.disable"}));
}

// A held application (a background window, a full-screen ad) runs no game: no game time,
// physics, hooks, delayed calls, tweens or queued work; input and drawing go on.
TEST_F(FrameOrderTest, AHeldApplicationRunsHeldFramesUntilTheLastReasonGoes) {
  engine->Module<TraceModule>();
  GameObject* obj = nullptr;
  LoadScene("S", [&](Scene& s) { obj = s.CreateObject("A"); obj->AddComponent<Tracer>(); });
  Tracer* t = obj->GetComponent<Tracer>();
  engine->Frame(0.02f);
  Invoke(t, &Tracer::Start, 0.01f);
  bool queued = false;
  MainThreadQueue::Post([&] { queued = true; });
  gTrace.clear();

  engine->SetHeld("ad", true);
  engine->SetHeld("background", true);
  const double time = engine->gameTime(), real = engine->realTime();
  RunFrames(3, 0.02f);
  EXPECT_EQ(engine->gameTime(), time);
  EXPECT_NEAR(engine->realTime(), real + 0.06, 1e-6);
  EXPECT_FALSE(queued);
  std::vector<std::string> held = {"t.pause", "hold"};
  for (int i = 0; i < 3; ++i) held.insert(held.end(), {"input", "held", "render", "end"});
  EXPECT_EQ(gTrace, held);

  gTrace.clear();
  engine->SetHeld("background", false);
  EXPECT_TRUE(engine->held()) << "still held for the ad";
  engine->SetHeld("ad", false);
  engine->Frame(0.02f);
  EXPECT_TRUE(queued);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"t.resume", "release", "input", "physics", "t.update", "t.start", "tweens",
                                              "render", "end"}));
}

}  // namespace
}  // namespace tov
