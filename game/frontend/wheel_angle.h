#pragma once
// Reading and turning a prize wheel by its Euler z angle. A rotation is kept as a
// quaternion, so an angle read back carries float noise (30° reads 29.999998); the wheels
// decide prizes at exact boundaries, so reads round that noise away first.
#include "platform/core/game_object.h"

/// The wheel's world Euler z in degrees, in [0, 360), to a thousandth of a degree.
float WheelAngle(const tov::GameObject& wheel);
/// The same for its local Euler z.
float LocalWheelAngle(const tov::GameObject& wheel);
/// Turns the wheel about its own z axis. Whole degrees stay whole degrees, however many
/// turns add up.
void TurnWheel(tov::GameObject& wheel, float degrees);
/// The nearest integer; halves go to the even neighbour (0.5 → 0, 1.5 → 2, 25.5 → 26).
int RoundHalfEven(float value);
