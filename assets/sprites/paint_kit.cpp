/*
 * Layers fills to give icons a common look; later fills cover earlier ones, so the order of the
 * calls matters.
 */
#include "assets/sprites/paint_kit.h"

#include <utility>

namespace sprites {

using namespace tov;
using namespace tov::paint;

void DropShadow(RgbaImage& img, const Shape& s, float strength) {
  Fill(img, Offset(s, {0, -0.025f}), Solid(Rgb(0, 0, 0, strength), 6));
}

void Outlined(RgbaImage& img, const Shape& s, Color top, Color bottom, Color outline, float width) {
  // The grown copy goes underneath, leaving a rim of the given width around s.
  Fill(img, Grow(s, width), Solid(outline));
  Fill(img, s, {top, bottom, 1});
}

void Glyph(RgbaImage& img, const Shape& s) {
  DropShadow(img, s, 0.4f);
  Fill(img, s, {Rgb(1, 1, 1), Rgb(0.88f, 0.92f, 1.0f), 1});
}

SpriteArt Art(RgbaImage img, float border) { return {std::move(img), {border, border, border, border}}; }

}  // namespace sprites
