/*
 * Supplies the value types that the object transforms are computed with. Vectors start at zero,
 * while a quaternion or matrix starts as the identity, so a default one changes nothing. The short
 * vector helpers are defined here and the longer quaternion and matrix work in math.cpp. Equality
 * compares components exactly, without tolerance, so results of different calculations may differ
 * by rounding.
 */
#pragma once
// Small vector and rotation types. Conventions: y is up, angles in degrees, Euler angles
// apply z, then x, then y (so yaw is outermost), rotations are unit quaternions.
#include <cmath>

namespace tov {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
};

// Multiplies axis by axis; lossyScale uses it to combine scales down the hierarchy.
constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order matters: x cross y is z, but y cross x is -z.
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vec3 v) { return std::sqrt(Dot(v, v)); }
inline Vec3 Normalize(Vec3 v) {
  float len = Length(v);
  // A vector too short to have a usable direction gives zero, not NaN, so callers may receive a
  // result that is not of unit length.
  return len > 1e-12f ? v / len : Vec3{};
}
// `t` is not clamped: from 0 to 10, a `t` of 1.5 gives 15.
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vec4&) const = default;
};

/// RGBA colour, components 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  static Quat AxisAngle(Vec3 axis, float degrees);
  /// Rotation by Euler angles in degrees: z first, then x, then y.
  static Quat Euler(Vec3 degrees);
  /// Euler angles in degrees, each in [0, 360).
  Vec3 ToEuler() const;
  // In a * b, b acts first and a second.
  Quat operator*(const Quat& o) const;
  Vec3 Rotate(Vec3 v) const;
  // The conjugate is the inverse only at unit length, which is why SetLocalRotation normalizes
  // what it stores.
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat Normalized() const;
  // q and -q describe the same rotation but compare unequal.
  constexpr bool operator==(const Quat&) const = default;
};

/// Column-major 4x4 matrix, as GL expects.
struct Mat4 {
  // Orthographic, LookAt and Inverse rely on this identity default for the entries they do not
  // write.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Mat4 Identity() { return {}; }
  static Mat4 Trs(Vec3 t, const Quat& r, Vec3 s);
  static Mat4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  static Mat4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
  static Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up);
  Mat4 operator*(const Mat4& o) const;
  Vec4 operator*(const Vec4& v) const;
  Vec3 TransformPoint(Vec3 p) const;
  Mat4 Inverse() const;
  // Columns lie one after another, so the translation, At(0, 3) to At(2, 3), sits in m[12] to
  // m[14].
  float& At(int row, int col) { return m[col * 4 + row]; }
  float At(int row, int col) const { return m[col * 4 + row]; }
};

}  // namespace tov
