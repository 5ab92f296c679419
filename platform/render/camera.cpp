/*
 * Keeps a registry of enabled cameras and converts points between world, viewport and screen. The
 * conversions all rest on the object's position and axes plus HalfExtents, which is where
 * perspective and orthographic views differ. Screen methods only scale by the Input module's size
 * and hand over to the viewport ones, and rays are built from two points found that way. Nothing
 * is cached, so a changed field, transform or window size counts from the next call.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/reflect.h"
#include "platform/input/input.h"

namespace tov {
namespace {
// Enabled cameras in the order they were enabled.
std::vector<Camera*> gCameras;
// Smallest depth divided by in perspective, so the scale stays within about a million.
constexpr float kMinDepth = 1e-6f;
}  // namespace

// The tag is read anew in each call, so retagging an enabled camera takes effect at once.
Camera* Camera::main() {
  for (Camera* c : gCameras)
    if (c->gameObject()->tag == "MainCamera") return c;
  return gCameras.empty() ? nullptr : gCameras.front();
}

void Camera::OnEnable() { gCameras.push_back(this); }

// Erasing keeps the order of the remaining cameras, on which main() depends for its fallback.
void Camera::OnDisable() { gCameras.erase(std::remove(gCameras.begin(), gCameras.end(), this), gCameras.end()); }

Vec2 Camera::ScreenSize() {
  Input& input = Input::Current();
  return {static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight())};
}

// Needs a screen height above zero.
float Camera::aspect() const {
  Vec2 s = ScreenSize();
  return s.x / s.y;
}

Vec3 Camera::forward() const { return gameObject()->rotation().Rotate({0, 0, 1}); }
Vec3 Camera::up() const { return gameObject()->rotation().Rotate({0, 1, 0}); }
Vec3 Camera::right() const { return gameObject()->rotation().Rotate({1, 0, 0}); }

// The rows are right, up and backward, so points ahead get a negative z. For a camera at (0, 15,
// 0) looking straight down, backward is (0, 1, 0) and the world origin lands at z = 0 - 15 = -15.
Mat4 Camera::ViewMatrix() const {
  Vec3 eye = gameObject()->position();
  Vec3 r = right(), u = up(), back = -forward();
  Mat4 v;
  const Vec3 rows[3] = {r, u, back};
  for (int i = 0; i < 3; ++i) {
    v.At(i, 0) = rows[i].x;
    v.At(i, 1) = rows[i].y;
    v.At(i, 2) = rows[i].z;
    // Moves the eye to the origin after rotation, hence the dot product with the row and not the
    // plain position.
    v.At(i, 3) = -Dot(rows[i], eye);
  }
  return v;
}

Mat4 Camera::ProjectionMatrix(float aspectRatio) const {
  if (!orthographic) return Mat4::Perspective(fieldOfView, aspectRatio, nearClipPlane, farClipPlane);
  Vec2 h = HalfExtents(aspectRatio);
  return Mat4::Orthographic(-h.x, h.x, -h.y, h.y, nearClipPlane, farClipPlane);
}

Vec2 Camera::HalfExtents(float aspectRatio) const {
  // At 60 degrees this is tan(30°), about 0.577; with an aspect of 2 the half width is about
  // 1.155.
  float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * kDeg2Rad * 0.5f);
  return {halfHeight * aspectRatio, halfHeight};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 d = world - gameObject()->position();
  float depth = Dot(d, forward());
  Vec2 h = HalfExtents(aspect());
  float scale = 1.0f;
  if (!orthographic) {
    // A point in the camera's own plane has no projection; keep it finite.
    float safe = std::fabs(depth) < kMinDepth ? std::copysign(kMinDepth, depth) : depth;
    // Behind the camera the scale is negative, so x and y come out mirrored; callers must check
    // the sign of the returned z.
    scale = 1.0f / safe;
  }
  float ndcX = Dot(d, right()) * scale / h.x;
  float ndcY = Dot(d, up()) * scale / h.y;
  // The real depth is returned, not the clamped one. An ndc x of 0.5 becomes 0.75.
  return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, depth};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  Vec2 s = ScreenSize();
  return {v.x * s.x, v.y * s.y, v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  Vec2 h = HalfExtents(aspect());
  float ndcX = viewport.x * 2.0f - 1.0f;
  float ndcY = viewport.y * 2.0f - 1.0f;
  // In perspective the view widens with depth, so the offsets grow with z; at z = 0 every viewport
  // point falls on the camera itself.
  float spread = orthographic ? 1.0f : viewport.z;
  return gameObject()->position() + right() * (ndcX * h.x * spread) + up() * (ndcY * h.y * spread) +
         forward() * viewport.z;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec2 s = ScreenSize();
  return ViewportToWorldPoint({screen.x / s.x, screen.y / s.y, screen.z});
}

Ray Camera::ViewportPointToRay(Vec3 viewport) const {
  Vec3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  // Perspective rays fan out from the eye, so nearClipPlane must not be zero or there is no
  // direction to normalise.
  Vec3 direction = orthographic ? forward() : Normalize(origin - gameObject()->position());
  return {origin, direction};
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
  Vec2 s = ScreenSize();
  return ViewportPointToRay({screen.x / s.x, screen.y / s.y, 0.0f});
}

void Camera::Reflect(Reflector& r) {
  r.Field("fieldOfView", fieldOfView);
  r.Field("nearClipPlane", nearClipPlane);
  r.Field("farClipPlane", farClipPlane);
  r.Field("orthographic", orthographic);
  r.Field("orthographicSize", orthographicSize);
  r.Field("backgroundColor", backgroundColor);
}

}  // namespace tov
