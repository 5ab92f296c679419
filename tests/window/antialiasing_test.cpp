// The 3D scene's edges in each way of smoothing them: a dark cube turned 30 degrees on a
// light floor, seen from above, so its outline runs across the pixel grid.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/host/sdl/window_host.h"
#include "platform/render/camera.h"
#include "platform/render/gles/gles_renderer.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace tov {
namespace {

void BuildTurnedCube(Scene& s) {
  GameObject* cam = s.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->SetPosition({0, 10, 0});
  cam->SetEulerAngles({90, 0, 0});
  cam->AddComponent<Camera>()->backgroundColor = {0.9f, 0.9f, 0.9f, 1};
  MeshPtr cube = MakeMesh("Cube", primitives::Box({1, 1, 1}));
  GameObject* floor = s.CreateObject("Floor");
  floor->SetPosition({0, -0.25f, 0});
  floor->SetLocalScale({12, 0.5f, 20});
  floor->AddComponent<MeshRenderer>(cube, MakeMaterial("Floor", {0.95f, 0.95f, 0.9f, 1}));
  GameObject* dice = s.CreateObject("Dice");
  dice->SetPosition({0, 0.5f, 0});
  dice->SetLocalScale({2.5f, 1, 2.5f});
  dice->SetEulerAngles({0, 30, 0});
  dice->AddComponent<MeshRenderer>(cube, MakeMaterial("Dark", {0.05f, 0.05f, 0.1f, 1}));
}

// The share of the picture's rows through the cube whose step from floor to cube, at the
// cube's left outline, passes through a grey between the two.
float SoftenedRows(const RgbaImage& img) {
  int rows = 0, soft = 0;
  for (int y = img.height() / 2 - 40; y < img.height() / 2 + 40; ++y) {
    int x = 0;
    while (x < img.width() / 2 && img.At(x, y).g > 150) ++x;  // across the floor to the outline
    if (x == 0 || x >= img.width() / 2) continue;
    ++rows;
    const int step = img.At(x, y).g;
    if (step > 60) ++soft;  // neither floor nor cube: the outline's pixel is blended
  }
  return rows ? static_cast<float>(soft) / static_cast<float>(rows) : 0.0f;
}

RgbaImage Picture(std::optional<Antialiasing> mode, AntialiasingChoice* used) {
  WindowHost::Options o;
  o.width = 300;
  o.height = 500;
  o.minScreenHeight = 0;
  o.hidden = true;
  o.sound = false;
  o.vsync = false;
  o.seed = 1;
  o.desktopServices = false;
  o.antialiasing = mode;
  std::string error;
  auto host = WindowHost::Open(o, &error);
  EXPECT_TRUE(host) << error;
  if (!host) return {};
  host->engine().RegisterScene("Cube", BuildTurnedCube);
  host->engine().LoadSceneNow("Cube");
  RgbaImage shot;
  host->RunSeconds(0.0f, 1.0f / 30, &shot);
  *used = host->renderer().antialiasing();
  return shot;
}

TEST(AntialiasingPictureTest, TheEdgePassAndMultisamplingBlendTheOutlineThatNoSmoothingLeavesStepped) {
  AntialiasingChoice used;
  RgbaImage hard = Picture(Antialiasing::None, &used);
  ASSERT_FALSE(hard.empty());
  EXPECT_LT(SoftenedRows(hard), 0.2f);
  for (Antialiasing mode : {Antialiasing::EdgePass, Antialiasing::Multisample}) {
    RgbaImage smooth = Picture(mode, &used);
    ASSERT_EQ(used.mode, mode) << "the driver gave " << Describe(used);
    EXPECT_GT(SoftenedRows(smooth), 0.6f) << Describe(used);
  }
}

TEST(AntialiasingPictureTest, UnsetTheRendererPicksWhatSuitsIt) {
  AntialiasingChoice used;
  RgbaImage shot = Picture(std::nullopt, &used);
  ASSERT_FALSE(shot.empty());
  // These tests run on Mesa's software rasterizer.
  EXPECT_EQ(used.mode, Antialiasing::EdgePass);
  EXPECT_GT(SoftenedRows(shot), 0.6f);
}

}  // namespace
}  // namespace tov
