#pragma once
// A "Spin" video can be asked for by either wheel of the home scene; the reward goes back
// to the wheel that asked. The reward dispatch calls GrantSpinReward for a watched "Spin".
#include "platform/ui/action_lock.h"

enum class SpinWheel { None, Daily, Prize };

/// Remembers `wheel`, sets the reward kind "Spin" and asks the live ad facade for a video
/// on behalf of the wheel's spin (none live: nothing is shown, and the spin is called off).
void RequestSpinVideo(SpinWheel wheel, const tov::ActionLockPtr& spin);
/// The wheel of the last request (None before any), for this run of the game.
SpinWheel PendingSpinWheel();
/// Starts the watch-video spin of the wheel that asked: the four-prize wheel when it asked,
/// else the six-segment one. False, and nothing starts, when that wheel is not live.
bool GrantSpinReward();
