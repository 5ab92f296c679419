/*
 * Checks how a camera maps between world space, the 0..1 viewport, screen pixels and rays, and
 * which camera counts as the main one. Each test places cameras in an empty scene through the
 * shared fixture, sets a screen size where the default will not do, and compares the results with
 * values worked out by hand or with the inverse conversion. A converted point carries its depth
 * along the camera's forward axis in z, which is what lets a screen point be turned back into the
 * world point it came from.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/input.h"
#include "support/engine_fixture.h"

namespace tov {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tol = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

class CameraTest : public testing::EngineTest {
 protected:
  Camera* MakeCamera(Vec3 position, Vec3 euler, const char* tag = "MainCamera") {
    GameObject* obj = engine->activeScene()->CreateObject("Camera");
    obj->tag = tag;
    obj->SetPosition(position);
    obj->SetEulerAngles(euler);
    return obj->AddComponent<Camera>();
  }
  void SetUp() override { LoadScene("Empty", [](Scene&) {}); }
};

TEST_F(CameraTest, LookingDownPutsWorldXRightAndWorldZUp) {
  Camera* cam = MakeCamera({0, 15, 0}, {90, 0, 0});
  ExpectNear(cam->forward(), {0, -1, 0});
  ExpectNear(cam->up(), {0, 0, 1});
  ExpectNear(cam->right(), {1, 0, 0});

  // The ground point lies on the forward axis, 15 units away, so it lands in the middle of the
  // view with z = 15.
  ExpectNear(cam->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 15});
  Vec3 east = cam->WorldToViewportPoint({2, 0, 0});
  Vec3 north = cam->WorldToViewportPoint({0, 0, 2});
  EXPECT_GT(east.x, 0.5f);
  EXPECT_NEAR(east.y, 0.5f, 1e-5f);
  EXPECT_GT(north.y, 0.5f);
  EXPECT_NEAR(north.x, 0.5f, 1e-5f);

  // A straight-down ray means that pixel (360, 640) is the middle of the screen, so this relies on
  // a starting size of 720 x 1280. The ray begins on the near plane, not at the camera's own
  // position.
  Ray ray = cam->ScreenPointToRay({360, 640, 0});
  ExpectNear(ray.direction, {0, -1, 0});
  ExpectNear(ray.origin, {0, 15 - cam->nearClipPlane, 0});
}

TEST_F(CameraTest, ScreenEdgesSpanTheVisibleExtentAtADepth) {
  // The play box is laid out from this: the whole screen spans `extent` world units at
  // depth 14 along x, and the screen's aspect decides the x extent.
  Input::Current().SetScreenSize(800, 400);
  Camera* cam = MakeCamera({0, 15, 0}, {90, 0, 0});
  // Half of a 60 degree vertical field of view gives 14 * tan(30) = 8.08 units from the centre to
  // the top edge. The 2:1 screen doubles that to 16.17 along x, and depth 14 below y = 15 lands on
  // y = 1.
  float halfHeight = 14 * std::tan(30.0f * kDeg2Rad);
  ExpectNear(cam->ScreenToWorldPoint({800, 200, 14}), {2 * halfHeight, 1, 0});
  ExpectNear(cam->ScreenToWorldPoint({400, 400, 14}), {0, 1, halfHeight});
  ExpectNear(cam->ScreenToWorldPoint({0, 0, 14}), {-2 * halfHeight, 1, -halfHeight});

  // One unit along x shifts the viewport by 1 / width, so inverting the shift gives back the whole
  // width: 4 * 8.08 = 32.3 units.
  float vx = cam->WorldToViewportPoint({1, 1, 0}).x;
  EXPECT_NEAR(1.0f / (vx - 0.5f), 4 * halfHeight, 1e-3f);
}

struct CameraCase {
  const char* name;
  Vec3 position;
  Vec3 euler;
  bool orthographic;
};

class CameraRoundTrip : public CameraTest, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraRoundTrip, WorldToScreenToWorldAndRay) {
  const CameraCase& c = GetParam();
  Camera* cam = MakeCamera(c.position, c.euler);
  cam->orthographic = c.orthographic;
  cam->orthographicSize = 6;
  // The size changes after the camera was made, so the conversions below also depend on the camera
  // picking up the current size.
  Input::Current().SetScreenSize(1080, 1920);
  const Vec3 points[] = {{0, 0, 0}, {1.5f, 0.5f, -2}, {-3, 1, 4}, {2, -1, 1}};
  for (Vec3 p : points) {
    SCOPED_TRACE(::testing::Message() << c.name << " point " << p.x << "," << p.y << "," << p.z);
    Vec3 screen = cam->WorldToScreenPoint(p);
    ASSERT_GT(screen.z, cam->nearClipPlane);
    ExpectNear(cam->ScreenToWorldPoint(screen), p, 2e-3f);

    // The ray through the point's pixel passes through the point.
    Ray ray = cam->ScreenPointToRay(screen);
    EXPECT_NEAR(Length(ray.direction), 1.0f, 1e-5f);
    // Projects the point onto the ray. If the ray really passes through it, the closest point at
    // this distance is the point itself.
    float along = Dot(p - ray.origin, ray.direction);
    EXPECT_GT(along, 0.0f);
    EXPECT_LT(Length(ray.GetPoint(along) - p), 2e-3f);
    EXPECT_NEAR(Dot(ray.origin - c.position, cam->forward()), cam->nearClipPlane, 1e-4f);

    // The matrices a renderer uses agree with the conversions.
    Mat4 clip = cam->ProjectionMatrix(cam->aspect()) * cam->ViewMatrix();
    // Dividing by w gives clip coordinates in -1..1, and (v + 1) / 2 moves them to the viewport's
    // 0..1. Orthographic cases go through the same division.
    Vec4 h = clip * Vec4{p.x, p.y, p.z, 1};
    Vec3 viewport = cam->WorldToViewportPoint(p);
    EXPECT_NEAR((h.x / h.w + 1) * 0.5f, viewport.x, 1e-4f);
    EXPECT_NEAR((h.y / h.w + 1) * 0.5f, viewport.y, 1e-4f);
    EXPECT_NEAR(screen.x, viewport.x * 1080, 1e-2f);
    EXPECT_NEAR(screen.y, viewport.y * 1920, 1e-2f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cameras, CameraRoundTrip,
                         ::testing::Values(CameraCase{"down", {0, 15, 0}, {90, 0, 0}, false},
                                           CameraCase{"tilted", {2, 10, -8}, {50, 20, 10}, false},
                                           CameraCase{"ortho", {1, 12, -1}, {90, 0, 0}, true},
                                           CameraCase{"orthoTilted", {0, 6, -9}, {35, -15, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, ViewMatrixMirrorsIntoGlViewSpace) {
  Camera* cam = MakeCamera({0, 15, 0}, {90, 0, 0});
  // For this camera the matrix swaps world y and z, which reverses handedness. Code that culls
  // faces by winding has to allow for that.
  Mat4 v = cam->ViewMatrix();
  // Straight below the camera lies 15 units down GL's -z; world +x is view +x, +z is view +y.
  ExpectNear(v.TransformPoint({0, 0, 0}), {0, 0, -15});
  ExpectNear(v.TransformPoint({1, 0, 2}), {1, 2, -15});
}

TEST_F(CameraTest, MainPrefersTheMainCameraTagThenTheFirstEnabled) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = MakeCamera({0, 0, 0}, {}, "Untagged");
  Camera* tagged = MakeCamera({0, 0, 0}, {}, "MainCamera");
  EXPECT_EQ(Camera::main(), tagged);
  // Disabling the component and deactivating its object must both take a camera out of the choice;
  // the tag only ranks those that remain.
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::main(), first);
  first->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  tagged->SetEnabled(true);
  EXPECT_EQ(Camera::main(), tagged);
  engine->Destroy(tagged->gameObject());
  // The lookup is checked once a frame has run, so nothing is promised about the moment right
  // after Destroy.
  RunFrames(1);
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace tov
