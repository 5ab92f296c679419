/*
 * Drives a RenderModule inside an engine and reads back what it produced: the draw list grouped by
 * mesh and material, the renderer's counts, and the order of scene, passes and overlay. Some tests
 * call BuildDrawList on a list of their own, which needs no frame; others call RunFrames and then
 * read lastDrawList and the stats. The fixture loads an empty scene first, because its helpers put
 * objects into the active one.
 */
#include "platform/render/render_module.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/reflect_json.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "support/engine_fixture.h"

namespace tov {
namespace {

// Collects plain values by name.
class ValueReflector : public Reflector {
 public:
  // Keyed by name, so a name reported twice keeps its last value; references and object lists are
  // dropped by the empty overrides below.
  Json values = Json::object();
  void Value(std::string_view name, const Json& value) override { values[std::string(name)] = value; }
  void ObjectRef(std::string_view, const GameObject*) override {}
  void ComponentRef(std::string_view, const Component*) override {}
  void ObjectList(std::string_view, const std::vector<const GameObject*>&) override {}
};

class RenderModuleTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    LoadScene("Render", [](Scene&) {});
    render = &engine->Module<RenderModule>();
    cube = MakeMesh("Cube", primitives::Box({1, 1, 1}));
    ball = MakeMesh("Ball", primitives::Sphere(0.5f, 8, 6));
    red = MakeMaterial("Red", {1, 0, 0, 1});
    blue = MakeMaterial("Blue", {0, 0, 1, 1});
  }
  // The position is set before the renderer is attached. A null mesh or material is passed on as
  // it is, which the grouping test uses for a renderer with nothing to draw.
  MeshRenderer* Add(const MeshPtr& mesh, const MaterialPtr& material, Vec3 at) {
    GameObject* obj = engine->activeScene()->CreateObject("Item");
    obj->SetPosition(at);
    return obj->AddComponent<MeshRenderer>(mesh, material);
  }
  Camera* AddCamera() {
    GameObject* obj = engine->activeScene()->CreateObject("Main Camera");
    obj->tag = "MainCamera";
    obj->SetPosition({0, 15, 0});
    obj->SetEulerAngles({90, 0, 0});
    return obj->AddComponent<Camera>();
  }
  // Answers null when no batch has both, which tests use to prove that a batch is absent. The
  // pointer leads into the list's own batches, so it must not be used after the list is built
  // again.
  const DrawBatch* Find(const DrawList& list, const MeshPtr& mesh, const MaterialPtr& material) {
    for (const DrawBatch& b : list.batches)
      if (b.mesh == mesh && b.material == material) return &b;
    return nullptr;
  }
  // Borrowed from the engine, which owns the module.
  RenderModule* render = nullptr;
  MeshPtr cube, ball;
  MaterialPtr red, blue;
};

// The six instances are three red cubes, two blue cubes and one red ball, in three batches.
TEST_F(RenderModuleTest, GroupsActiveRenderersByMeshAndMaterial) {
  AddCamera();
  for (int i = 0; i < 3; ++i) Add(cube, red, {static_cast<float>(i), 0, 0});
  Add(cube, blue, {0, 1, 0});
  MeshRenderer* tinted = Add(cube, blue, {0, 2, 0});
  // The tint multiplies the material's colour channel by channel: blue {0, 0, 1, 1} times 0.5
  // gives {0, 0, 0.5, 0.5}, alpha included.
  tinted->tint = {0.5f, 0.5f, 0.5f, 0.5f};
  Add(ball, red, {0, 0, 5});
  // This renderer and the next two must add nothing: one is disabled, one sits on an inactive
  // object, one has no mesh.
  Add(ball, red, {9, 9, 9})->SetEnabled(false);
  Add(ball, blue, {9, 9, 9})->gameObject()->SetActive(false);
  Add(nullptr, blue, {9, 9, 9});

  DrawList list;
  render->BuildDrawList(list);
  ASSERT_EQ(list.batches.size(), 3u);
  EXPECT_EQ(list.InstanceCount(), 6u);
  const DrawBatch* redCubes = Find(list, cube, red);
  ASSERT_NE(redCubes, nullptr);
  ASSERT_EQ(redCubes->instances.size(), 3u);
  // Instances keep the order they were added in, so index 2 is the cube placed at x = 2.
  EXPECT_EQ(redCubes->instances[2].world.TransformPoint({0, 0, 0}), (Vec3{2, 0, 0}));
  EXPECT_EQ(redCubes->instances[0].color, (Color{1, 0, 0, 1}));
  const DrawBatch* blueCubes = Find(list, cube, blue);
  ASSERT_NE(blueCubes, nullptr);
  ASSERT_EQ(blueCubes->instances.size(), 2u);
  EXPECT_EQ(blueCubes->instances[1].color, (Color{0, 0, 0.5f, 0.5f}));
  ASSERT_NE(Find(list, ball, red), nullptr);
  EXPECT_EQ(Find(list, ball, red)->instances.size(), 1u);
  // The only blue ball is inactive, and no empty batch is left behind for it.
  EXPECT_EQ(Find(list, ball, blue), nullptr);
}

TEST_F(RenderModuleTest, InstanceMatricesFollowTheObjectAndItsParents) {
  MeshRenderer* r = Add(cube, red, {});
  GameObject* parent = engine->activeScene()->CreateObject("Parent");
  r->gameObject()->SetParent(parent);
  DrawList list;
  // The same list is refilled on each call, so BuildDrawList has to replace the old contents; if
  // it appended, the first instance would still carry the earlier matrix.
  auto origin = [&] {
    render->BuildDrawList(list);
    return list.batches.at(0).instances.at(0).world.TransformPoint({0, 0, 0});
  };
  EXPECT_EQ(origin(), (Vec3{0, 0, 0}));
  r->gameObject()->SetLocalPosition({1, 0, 0});
  EXPECT_EQ(origin(), (Vec3{1, 0, 0}));
  // Only the parent moves here, so the child's world matrix has to pick up a change made above it:
  // (1, 0, 0) plus (0, 0, 5) gives (1, 0, 5).
  parent->SetLocalPosition({0, 0, 5});
  EXPECT_EQ(origin(), (Vec3{1, 0, 5}));
}

TEST_F(RenderModuleTest, SwappingAMaterialMovesTheRendererToAnotherBatch) {
  AddCamera();
  MeshRenderer* a = Add(cube, red, {});
  Add(cube, red, {});
  // Both renderers start with the same mesh and material and would share a batch; the swap leaves
  // one instance in each of two.
  a->SetMaterial(blue);
  EXPECT_EQ(a->material(), blue);
  DrawList list;
  render->BuildDrawList(list);
  ASSERT_EQ(list.batches.size(), 2u);
  EXPECT_EQ(Find(list, cube, red)->instances.size(), 1u);
  EXPECT_EQ(Find(list, cube, blue)->instances.size(), 1u);

  // A renderer without a material draws with the default one.
  a->SetMaterial(nullptr);
  render->BuildDrawList(list);
  EXPECT_NE(Find(list, cube, render->defaultMaterial()), nullptr);
}

TEST_F(RenderModuleTest, FrameRendersOneDrawPerBatchWithTheCameraView) {
  Camera* cam = AddCamera();
  cam->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
  // Set before the frame runs, since the draw list takes its width and height from the input's
  // screen size.
  Input::Current().SetScreenSize(1080, 1920);
  Add(cube, red, {});
  Add(cube, red, {1, 0, 0});
  Add(ball, blue, {});
  GameObject* burst = engine->activeScene()->CreateObject("Burst");
  burst->SetActive(false);  // so that it bursts with our count when it wakes
  burst->AddComponent<ParticleSystem>()->burstCount = 5;
  burst->SetActive(true);
  RunFrames(1);

  const DrawList& list = render->lastDrawList();
  ASSERT_TRUE(list.hasCamera);
  EXPECT_EQ(list.width, 1080);
  EXPECT_EQ(list.height, 1920);
  EXPECT_EQ(list.clearColor, cam->backgroundColor);
  EXPECT_TRUE(list.camera.frontFaceClockwise);
  Vec3 p{1, 0, 2};
  // Compares the two views by where they send one point, not element by element.
  EXPECT_EQ(list.camera.view.TransformPoint(p), cam->ViewMatrix().TransformPoint(p));
  EXPECT_EQ(list.particles.size(), 5u);

  const RenderStats& stats = render->renderer().stats();
  EXPECT_EQ(stats.drawCalls, 3);  // two batches and the particles
  // The two cubes share a draw call but their triangles count twice, and each of the five
  // particles adds two triangles.
  EXPECT_EQ(stats.triangles, static_cast<int64_t>(2 * cube->Data().TriangleCount() + ball->Data().TriangleCount() + 2 * 5));
  EXPECT_EQ(stats.particles, 5);
  EXPECT_EQ(render->renderer().framesRendered(), 1u);
}

// The cube is active and would be drawn, so the zero draw calls come from the missing camera
// alone.
TEST_F(RenderModuleTest, WithoutACameraNothingIsDrawn) {
  Add(cube, red, {});
  RunFrames(1);
  EXPECT_FALSE(render->lastDrawList().hasCamera);
  EXPECT_EQ(render->renderer().stats().drawCalls, 0);
}

// Passes are added as 10, 20, 5 and run as 5, 10, 20, so the number decides and not the order of
// adding.
TEST_F(RenderModuleTest, ExtraPassesRunAfterTheSceneInOrder) {
  AddCamera();
  Add(cube, red, {});
  std::vector<std::string> calls;
  render->AddPass("ui", 10, [&](Renderer& r, const DrawList& scene) {
    // Records what a pass can see: the scene's one batch is in the list, but the draw count still
    // reads 0, so a pass cannot rely on this frame's stats.
    calls.push_back("ui:" + std::to_string(scene.batches.size()) + ":" + std::to_string(r.stats().drawCalls));
  });
  render->AddPass("overlay", 20, [&](Renderer&, const DrawList&) { calls.push_back("overlay"); });
  render->AddPass("debug", 5, [&](Renderer&, const DrawList&) { calls.push_back("debug"); });
  RunFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"debug", "ui:1:0", "overlay"}));

  render->RemovePass("debug");
  EXPECT_EQ(render->PassNames(), (std::vector<std::string>{"ui", "overlay"}));
}

// Says when the scene and the overlay are drawn.
class OrderRenderer : public NullRenderer {
 public:
  // The vector is shared with the test's own passes, so a single sequence shows how renderer calls
  // and passes interleave. It is not owned and must outlive the frames drawn.
  explicit OrderRenderer(std::vector<std::string>* calls) : calls_(calls) {}

 protected:
  void OnSubmit(const DrawList& list) override {
    calls_->push_back("scene:" + std::to_string(list.particles.size()));
    // Passing the list on keeps the base class's handling in place; this override only adds the
    // record.
    NullRenderer::OnSubmit(list);
  }
  void OnSubmitOverlay(const DrawList& list) override {
    calls_->push_back("overlay:" + std::to_string(list.overlayParticles.size()));
    NullRenderer::OnSubmitOverlay(list);
  }

 private:
  std::vector<std::string>* calls_;
};

TEST_F(RenderModuleTest, ParticlesOverTheInterfaceAreDrawnAfterEveryPass) {
  std::vector<std::string> calls;
  render->SetRenderer(std::make_unique<OrderRenderer>(&calls));
  AddCamera();
  render->AddPass("ui", 10, [&](Renderer&, const DrawList&) { calls.push_back("ui"); });
  for (bool over : {false, true}) {
    GameObject* burst = engine->activeScene()->CreateObject(over ? "Confetti" : "Sparks");
    // Inactive while it is set up, so that the count and the layer are in place before it bursts.
    burst->SetActive(false);
    auto* ps = burst->AddComponent<ParticleSystem>();
    ps->burstCount = over ? 7 : 3;
    ps->overInterface = over;
    burst->SetActive(true);
  }
  RunFrames(1);
  // The flag splits the particles into two lists: 3 go with the scene and 7 wait until the
  // interface pass has run.
  EXPECT_EQ(calls, (std::vector<std::string>{"scene:3", "ui", "overlay:7"}));
  // The stats cover both submissions: 3 + 7 particles, with one draw call for each list.
  EXPECT_EQ(render->renderer().stats().particles, 10);
  EXPECT_EQ(render->renderer().stats().drawCalls, 2);
}

TEST_F(RenderModuleTest, RendererShowsItsMeshAndMaterialByName) {
  MeshRenderer* r = Add(ball, blue, {});
  ValueReflector reflector;
  r->Reflect(reflector);
  // Mesh and material arrive through Value as plain names, not as object references, which this
  // reflector would ignore.
  EXPECT_EQ(reflector.values["mesh"], "Ball");
  EXPECT_EQ(reflector.values["material"], "Blue");
  EXPECT_EQ(reflector.values["enabled"], true);
}

}  // namespace
}  // namespace tov
