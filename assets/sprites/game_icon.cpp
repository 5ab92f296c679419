#include "assets/sprites/game_icon.h"

#include "assets/sprites/paint_kit.h"

namespace sprites {

using namespace tov;
using namespace tov::paint;

namespace {

// One of the twins: a glossy ball.
void Twin(RgbaImage& img, Vec2 c) {
  const float r = 0.125f;
  DropShadow(img, Circle(c, r), 0.45f);
  Outlined(img, Circle(c, r), Rgb(1, 0.72f, 0.3f), Rgb(0.95f, 0.36f, 0.12f), Rgb(0.6f, 0.18f, 0.05f), 0.016f);
  Glow(img, c + Vec2{-0.045f, 0.05f}, 0.06f, Rgb(1, 1, 1, 0.85f));
}

}  // namespace

RgbaImage DrawGameIcon(int size) {
  RgbaImage img(size, size);
  // The tile, in the blue of the reminders' accent.
  Shape tile = RoundBox({0.5f, 0.5f}, {0.46f, 0.46f}, 0.2f);
  Fill(img, Offset(tile, {0, -0.012f}), Solid(Rgb(0, 0, 0, 0.3f), 4));
  Outlined(img, tile, Rgb(0.32f, 0.8f, 1), Rgb(0, 0.42f, 0.86f), Rgb(0, 0.26f, 0.6f), 0.014f);
  Fill(img, RoundBox({0.5f, 0.84f}, {0.36f, 0.06f}, 0.06f), Solid(Rgb(1, 1, 1, 0.25f), 2));

  // The heap the twins came from.
  Shape cube = Polygon({{0.2f, 0.66f}, {0.32f, 0.56f}, {0.42f, 0.68f}, {0.3f, 0.78f}});
  DropShadow(img, cube);
  Outlined(img, cube, Rgb(0.55f, 0.92f, 0.45f), Rgb(0.2f, 0.7f, 0.3f), Rgb(0.08f, 0.4f, 0.15f), 0.014f);
  Shape cone = Polygon({{0.58f, 0.57f}, {0.82f, 0.6f}, {0.68f, 0.8f}});
  DropShadow(img, cone);
  Outlined(img, cone, Rgb(0.85f, 0.6f, 1), Rgb(0.55f, 0.3f, 0.9f), Rgb(0.3f, 0.12f, 0.55f), 0.014f);

  // The match slot with the pair in it, and the spark of the match between them.
  Fill(img, RoundBox({0.5f, 0.29f}, {0.36f, 0.13f}, 0.11f), Solid(Rgb(0, 0.16f, 0.4f, 0.55f)));
  Twin(img, {0.33f, 0.3f});
  Twin(img, {0.67f, 0.3f});
  Glow(img, {0.5f, 0.45f}, 0.1f, Rgb(1, 1, 0.8f, 0.7f));
  Fill(img, Star({0.5f, 0.45f}, 4, 0.075f, 0.022f), Solid(Rgb(1, 1, 0.92f)));
  return img;
}

RgbaImage DrawMaskableGameIcon(int size) {
  RgbaImage img(size, size);
  Outlined(img, RoundBox({0.5f, 0.5f}, {0.5f, 0.5f}, 0.0f), Rgb(0.32f, 0.8f, 1), Rgb(0, 0.42f, 0.86f), Rgb(0, 0.42f, 0.86f), 0.0f);
  const int inner = size * 4 / 5, at = (size - inner) / 2;
  const RgbaImage icon = DrawGameIcon(inner);
  for (int y = 0; y < inner; ++y) {
    for (int x = 0; x < inner; ++x) {
      // The icon over the backdrop, which is opaque everywhere.
      const Color over = ToColor(icon.At(x, y)), under = ToColor(img.At(at + x, at + y));
      const float a = over.a;
      img.Set(at + x, at + y, ToRgba8({over.r * a + under.r * (1 - a), over.g * a + under.g * (1 - a), over.b * a + under.b * (1 - a), 1}));
    }
  }
  return img;
}

void AddGameIcon() {
  AddSpriteRecipe("gameIcon", [] { return Art(DrawGameIcon(kIcon)); });
}

}  // namespace sprites
