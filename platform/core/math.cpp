/*
 * Turns angles, poses and view settings into quaternions and matrices, and back. Euler multiplies
 * three AxisAngle rotations, and ToEuler reads the angles out again. Trs builds a pose from axes
 * turned by Rotate; products treat vectors as columns, so in A * B it is B that acts first. A
 * near-zero quaternion or a singular matrix yields the identity instead of a division by zero.
 */
#include "platform/core/math.h"

#include <algorithm>

namespace tov {

Quat Quat::AxisAngle(Vec3 axis, float degrees) {
  Vec3 a = Normalize(axis);
  // A quaternion stores half the angle: 90 degrees about y gives roughly (0, 0.707, 0, 0.707).
  float half = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 d) {
  Quat qx = AxisAngle({1, 0, 0}, d.x);
  Quat qy = AxisAngle({0, 1, 0}, d.y);
  Quat qz = AxisAngle({0, 0, 1}, d.z);
  // The right factor acts first, which gives the order z, x, y; ToEuler depends on this same
  // order.
  return qy * qx * qz;
}

namespace {
float Wrap360(float deg) {
  // fmod keeps the sign, so -90 stays -90 here and becomes 270 on the next line.
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative such as -0.000001 rounds to exactly 360 when 360 is added; this brings it back
  // to 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Vec3 Quat::ToEuler() const {
  // Inverse of Euler(): R = Ry * Rx * Rz.
  float sinX = 2.0f * (w * x - y * z);
  // Rounding can push the value just past 1, where asin would return NaN.
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float ex, ey, ez;
  // With x near 90 or -90 degrees, y and z turn about the same axis and cannot be told apart. The
  // whole turn goes to y and z becomes 0: Euler (90, 30, 10) reads back as about (90, 20, 0).
  if (std::fabs(sinX) > 0.99999f) {
    ex = std::asin(sinX);
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    ez = 0.0f;
  } else {
    ex = std::asin(sinX);
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
  }
  return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::Rotate(Vec3 v) const {
  Vec3 u{x, y, z};
  // Equals q * v * inverse(q) for a unit quaternion, with only two cross products. For 90 degrees
  // about y and v = (1, 0, 0), t is about (0, 0, -1.414) and the result (0, 0, -1).
  Vec3 t = Cross(u, v) * 2.0f;
  return v + t * w + Cross(u, t);
}

Quat Quat::Normalized() const {
  float len = std::sqrt(x * x + y * y + z * z + w * w);
  if (len < 1e-12f) return Identity();
  return {x / len, y / len, z / len, w / len};
}

Mat4 Mat4::Trs(Vec3 t, const Quat& r, Vec3 s) {
  Mat4 out;
  // Each column is a scaled axis after rotation, so a point is scaled first, then rotated, then
  // translated.
  Vec3 cx = r.Rotate({s.x, 0, 0}), cy = r.Rotate({0, s.y, 0}), cz = r.Rotate({0, 0, s.z});
  float vals[16] = {cx.x, cx.y, cx.z, 0, cy.x, cy.y, cy.z, 0, cz.x, cz.y, cz.z, 0, t.x, t.y, t.z, 1};
  std::copy(vals, vals + 16, out.m);
  return out;
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float n, float f) {
  Mat4 out;
  float k = 1.0f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
  // A new Mat4 is the identity; its 1 in the last corner would otherwise remain and spoil w, which
  // must be just -z.
  std::fill(out.m, out.m + 16, 0.0f);
  out.At(0, 0) = k / aspect;
  out.At(1, 1) = k;
  // After the division by w, z = -n lands on -1 and z = -f on 1.
  out.At(2, 2) = (f + n) / (n - f);
  out.At(2, 3) = 2.0f * f * n / (n - f);
  out.At(3, 2) = -1.0f;
  return out;
}

Mat4 Mat4::Orthographic(float l, float r, float b, float t, float n, float f) {
  Mat4 out;
  // Maps l to -1 and r to 1: with l = 0 and r = 800, x = 800 gives 2 - 1 = 1. Opposite bounds must
  // differ, or this divides by zero.
  out.At(0, 0) = 2.0f / (r - l);
  out.At(1, 1) = 2.0f / (t - b);
  out.At(2, 2) = -2.0f / (f - n);
  out.At(0, 3) = -(r + l) / (r - l);
  out.At(1, 3) = -(t + b) / (t - b);
  out.At(2, 3) = -(f + n) / (f - n);
  return out;
}

Mat4 Mat4::LookAt(Vec3 eye, Vec3 target, Vec3 up) {
  Vec3 f = Normalize(target - eye);
  // `up` must not be parallel to the view direction, or this product is zero and the view
  // collapses. It need not be perpendicular, as u is recomputed below.
  Vec3 s = Normalize(Cross(f, up));
  Vec3 u = Cross(s, f);
  Mat4 out;
  // The last column moves the eye to the origin; the third row is negated because the view looks
  // along -z.
  out.At(0, 0) = s.x; out.At(0, 1) = s.y; out.At(0, 2) = s.z; out.At(0, 3) = -Dot(s, eye);
  out.At(1, 0) = u.x; out.At(1, 1) = u.y; out.At(1, 2) = u.z; out.At(1, 3) = -Dot(u, eye);
  out.At(2, 0) = -f.x; out.At(2, 1) = -f.y; out.At(2, 2) = -f.z; out.At(2, 3) = Dot(f, eye);
  return out;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += At(r, k) * o.At(k, c);
      out.At(r, c) = sum;
    }
  return out;
}

Vec4 Mat4::operator*(const Vec4& v) const {
  float in[4] = {v.x, v.y, v.z, v.w}, res[4];
  for (int r = 0; r < 4; ++r) res[r] = At(r, 0) * in[0] + At(r, 1) * in[1] + At(r, 2) * in[2] + At(r, 3) * in[3];
  return {res[0], res[1], res[2], res[3]};
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
  Vec4 r = *this * Vec4{p.x, p.y, p.z, 1.0f};
  // Affine matrices leave w at 1 and skip the division; a w near zero is also left undivided.
  if (std::fabs(r.w) > 1e-12f && r.w != 1.0f) return {r.x / r.w, r.y / r.w, r.z / r.w};
  return {r.x, r.y, r.z};
}

Mat4 Mat4::Inverse() const {
  // Cofactor expansion; fine for the handful of inversions per frame we do.
  const float* a = m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Reuses the cofactors above to expand the determinant along the first column.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 out;
  // Returns the identity when the matrix cannot be inverted. The limit is on the determinant, so a
  // uniform scale of 1e-7, with determinant 1e-21, counts as singular too.
  if (std::fabs(det) < 1e-20f) return out;
  for (int i = 0; i < 16; ++i) out.m[i] = inv[i] / det;
  return out;
}

}  // namespace tov
