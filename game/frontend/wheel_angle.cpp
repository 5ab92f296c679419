#include "game/frontend/wheel_angle.h"

#include <cmath>

namespace {

// Rounded to a thousandth of a degree and wrapped into [0, 360).
float Clean(float degrees) {
  double d = std::round(static_cast<double>(degrees) * 1000.0) / 1000.0;
  d = std::fmod(d, 360.0);
  if (d < 0) d += 360.0;
  if (d >= 360.0) d -= 360.0;
  return static_cast<float>(d);
}

}  // namespace

float WheelAngle(const tov::GameObject& wheel) { return Clean(wheel.eulerAngles().z); }

float LocalWheelAngle(const tov::GameObject& wheel) { return Clean(wheel.localEulerAngles().z); }

void TurnWheel(tov::GameObject& wheel, float degrees) {
  // Euler angles apply z first, so adding to z turns about the wheel's own z axis.
  tov::Vec3 e = wheel.localEulerAngles();
  e.z = Clean(static_cast<float>(static_cast<double>(LocalWheelAngle(wheel)) + degrees));
  wheel.SetLocalEulerAngles(e);
}

int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }
