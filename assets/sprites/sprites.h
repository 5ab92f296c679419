#pragma once
// What this game looks like: its sprite recipes, drawn by our own code at start.
//
// Recipes: roundRect, roundRectSmall, panel, button, circle, badge, glow, rays (ui_shapes);
// coin, hint, freeze, extraTime, magnet, gift, plus, tick, starFilled, starEmpty, musicOn,
// musicOff, pause, home, retry, next, video, multiplierBar, pointer, timerBg, timerBgFreeze, hand
// (play_icons); wheel6, wheel4, spinFree, spinVideo, homeSky (front_end_art);
// gameIcon (game_icon). Panels, buttons, rounded rectangles and the timer's panel are nine-sliced;
// the others stretch whole. Tintable shapes are white or grey, icons carry their own colours.
// A new screen's pictures go in a file of their own here, added from RegisterAll.

#include "platform/core/math.h"

namespace sprites {

/// Where the pointing hand's fingertip is in its sprite (0..1, y up): the pivot that puts
/// the tip where the hand points.
inline constexpr tov::Vec2 kHandTip{0.42f, 0.86f};

/// Adds every recipe and the scenes' sprite names for them to the engine's book. Safe to
/// call more than once.
void RegisterAll();

}  // namespace sprites
