#pragma once
// What the game's sprite recipes share: the icon size and the looks every icon is drawn
// with (drop shadow, outlined gradient, white glyph), over the engine's painter.
#include "platform/render/painter.h"
#include "platform/render/sprite_recipes.h"

namespace sprites {

/// Icons are square, this many pixels a side.
constexpr int kIcon = 160;

inline tov::Color Rgb(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }

/// A soft dark copy of the shape below it, so icons lift off what is behind them.
void DropShadow(tov::RgbaImage& img, const tov::paint::Shape& s, float strength = 0.35f);
/// A shape with a darker outline and a vertical gradient: the look of every coloured icon.
void Outlined(tov::RgbaImage& img, const tov::paint::Shape& s, tov::Color top, tov::Color bottom, tov::Color outline, float width = 0.022f);
/// White glyphs of the control buttons (music, pause, home, retry, next).
void Glyph(tov::RgbaImage& img, const tov::paint::Shape& s);
/// Art with the same nine-slice border on every side (0: stretched whole).
tov::SpriteArt Art(tov::RgbaImage img, float border = 0);

/// Each file's recipes, added to the engine's book in the order they are listed there.
void AddUiShapes();
void AddPlayIcons();
void AddFrontEndArt();
void AddGameIcon();

}  // namespace sprites
