// Tintable shapes every screen builds on: rounded rectangles, panels, buttons, discs, the
// notification badge, glow and rays. White or grey, so an Image's colour tints them.
#include <cmath>

#include "assets/sprites/paint_kit.h"

namespace sprites {

using namespace tov;
using namespace tov::paint;

namespace {

// Shapes use fractions of the image, the nine-slice border uses pixels, and the border must hold a
// whole corner: for size 128 and radius 0.3, margin plus radius is (0.02 + 0.3) * 128 = 41, under
// the 46 passed.
SpriteArt RoundRect(int size, float radius, float border) {
  RgbaImage img(size, size);
  Fill(img, RoundBox({0.5f, 0.5f}, {0.48f, 0.48f}, radius), Solid(Color::White()));
  return Art(std::move(img), border);
}

// Fills paint in order, so the shadow and grey edge show only where the body, drawn last, leaves
// them uncovered.
SpriteArt Panel() {
  RgbaImage img(128, 128);
  Shape body = RoundBox({0.5f, 0.53f}, {0.44f, 0.44f}, 0.26f);
  Fill(img, Offset(body, {0, -0.035f}), Solid(Rgb(0, 0, 0, 0.25f), 5));
  Fill(img, Offset(body, {0, -0.025f}), Solid(Rgb(0.78f, 0.78f, 0.8f)));
  Fill(img, body, {Color::White(), Rgb(0.95f, 0.95f, 0.96f), 1});
  return Art(std::move(img), 48);
}

SpriteArt Button() {
  RgbaImage img(128, 128);
  Shape body = RoundBox({0.5f, 0.54f}, {0.45f, 0.41f}, 0.25f);
  Fill(img, Offset(body, {0, -0.05f}), Solid(Rgb(0.6f, 0.6f, 0.6f)));
  Fill(img, body, {Color::White(), Rgb(0.84f, 0.84f, 0.84f), 1});
  // The gloss spans y 0.73 to 0.87, pixels 93 to 111, inside the 50-pixel border strip that starts
  // at 78, so stretching the middle does not thicken it.
  Fill(img, RoundBox({0.5f, 0.8f}, {0.36f, 0.07f}, 0.07f), Solid(Rgb(1, 1, 1, 0.45f), 2));
  return Art(std::move(img), 50);
}

SpriteArt Disc() {
  RgbaImage img(128, 128);
  Fill(img, Circle({0.5f, 0.5f}, 0.48f), Solid(Color::White()));
  return Art(std::move(img));
}

SpriteArt Badge() {
  RgbaImage img(96, 96);
  Fill(img, Circle({0.5f, 0.5f}, 0.47f), Solid(Color::White()));
  // The smaller disc leaves a white ring of 0.07 * 96, about 7 pixels.
  Fill(img, Circle({0.5f, 0.5f}, 0.4f), {Rgb(1, 0.4f, 0.32f), Rgb(0.86f, 0.12f, 0.14f), 1});
  return Art(std::move(img));
}

SpriteArt GlowArt() {
  RgbaImage img(128, 128);
  Glow(img, {0.5f, 0.5f}, 0.5f, Color::White());
  return Art(std::move(img));
}

SpriteArt Rays() {
  RgbaImage img(256, 256);
  const Vec2 c{0.5f, 0.5f};
  for (int i = 0; i < 12; ++i) {
    // Wedge i fills 14 of its 30 degrees: i = 1 runs from 30 to 44, and the next starts at 60.
    // Length 0.7 passes the edge at 0.5.
    float a0 = (static_cast<float>(i) * 30.0f) * kDeg2Rad, a1 = a0 + 14.0f * kDeg2Rad;
    Fill(img, Polygon({c, {c.x + 0.7f * std::cos(a0), c.y + 0.7f * std::sin(a0)}, {c.x + 0.7f * std::cos(a1), c.y + 0.7f * std::sin(a1)}}),
         Solid(Rgb(1, 1, 1, 0.35f), 2));
  }
  Glow(img, c, 0.35f, Rgb(1, 1, 1, 0.6f));
  return Art(std::move(img));
}

}  // namespace

void AddUiShapes() {
  AddSpriteRecipe("roundRect", [] { return RoundRect(128, 0.3f, 46); });
  AddSpriteRecipe("roundRectSmall", [] { return RoundRect(64, 0.25f, 20); });
  AddSpriteRecipe("panel", Panel);
  AddSpriteRecipe("button", Button);
  AddSpriteRecipe("circle", Disc);
  AddSpriteRecipe("badge", Badge);
  AddSpriteRecipe("glow", GlowArt);
  AddSpriteRecipe("rays", Rays);
}

}  // namespace sprites
