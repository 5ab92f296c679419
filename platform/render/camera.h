#pragma once
// The scene camera and its conversions between world, viewport and screen.
//
// Convention: a camera looks along its object's local +z, with local +y up the screen and
// local +x to the right. So a camera at (0, 15, 0) with Euler angles (90, 0, 0) looks
// straight down (-y), with world +x to the right of the screen and world +z up it — the
// play box view. With y up and x to the right that makes the world left-handed as seen by
// the camera: ViewMatrix() maps into GL's right-handed view space by mirroring z, so its
// determinant is -1 and a renderer must treat clockwise triangles on screen as front faces
// for meshes wound counter-clockwise (DrawView::frontFaceClockwise).
//
// Viewport: x and y run 0..1 from the bottom left; screen: pixels from the bottom left,
// with the size the Input module knows. z is the depth along the view direction.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tov {

struct Ray {
  Vec3 origin;
  Vec3 direction;  ///< unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
  TOV_COMPONENT(Camera)

 public:
  /// Vertical field of view in degrees (perspective).
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  /// Half the view height in world units (orthographic).
  float orthographicSize = 5.0f;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

  /// The enabled camera tagged "MainCamera", else the first enabled camera; nullptr if none.
  static Camera* main();

  /// Screen width / height.
  float aspect() const;
  Vec3 forward() const;
  Vec3 up() const;
  Vec3 right() const;

  /// World to GL view space (looking down -z); see the convention above.
  Mat4 ViewMatrix() const;
  /// GL clip-space projection for a width / height ratio.
  Mat4 ProjectionMatrix(float aspectRatio) const;

  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  /// The world point at viewport (x, y) and depth z in front of the camera.
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  /// The world point at screen (x, y) pixels and depth z in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  /// A ray from the near plane through a viewport point.
  Ray ViewportPointToRay(Vec3 viewport) const;
  /// A ray from the near plane through a screen point (z is ignored).
  Ray ScreenPointToRay(Vec3 screen) const;

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

 private:
  // Half extents of the view at depth 1 (perspective) or at any depth (orthographic).
  Vec2 HalfExtents(float aspectRatio) const;
  static Vec2 ScreenSize();
};

}  // namespace tov
