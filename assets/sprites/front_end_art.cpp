// The front end's pictures: the two prize wheels, the spin button's free and video faces,
// and the home screen's sky.
#include <cmath>
#include <utility>
#include <vector>

#include "assets/sprites/paint_kit.h"

namespace sprites {

using namespace tov;
using namespace tov::paint;

namespace {

// A prize wheel of `n` equal segments, the first from `startDeg` counter-clockwise, each
// filled with its own pair of colours (top, bottom), on a golden rim with a hub.
SpriteArt PrizeWheel(int n, float startDeg, const std::vector<std::pair<Color, Color>>& colours) {
  RgbaImage img(512, 512);
  const Vec2 c{0.5f, 0.5f};
  const float face = 0.425f, step = 360.0f / static_cast<float>(n);
  auto dir = [](float deg) { return Vec2{std::cos(deg * kDeg2Rad), std::sin(deg * kDeg2Rad)}; };
  DropShadow(img, Circle(c, 0.485f), 0.3f);
  Outlined(img, Circle(c, 0.485f), Rgb(1, 0.86f, 0.36f), Rgb(0.86f, 0.5f, 0.08f), Rgb(0.55f, 0.3f, 0.05f), 0.008f);
  Fill(img, Circle(c, 0.44f), Solid(Rgb(0.32f, 0.16f, 0.42f)));
  for (int k = 0; k < n; ++k) {
    float a0 = startDeg + step * static_cast<float>(k), a1 = a0 + step;
    Shape slice = Intersect(Circle(c, face), Polygon({c, c + dir(a0) * 0.9f, c + dir((a0 + a1) * 0.5f) * 0.9f, c + dir(a1) * 0.9f}));
    const auto& [top, bottom] = colours[static_cast<size_t>(k) % colours.size()];
    Fill(img, slice, {top, bottom, 1});
    Fill(img, Intersect(slice, Ring(c, face - 0.03f, 0.03f)), Solid(Rgb(1, 1, 1, 0.16f)));
  }
  for (int k = 0; k < n; ++k) {
    Vec2 d = dir(startDeg + step * static_cast<float>(k));
    Fill(img, Segment(c + d * 0.07f, c + d * face, 0.006f), Solid(Rgb(1, 1, 1, 0.9f)));
  }
  Fill(img, Ring(c, face, 0.008f), Solid(Color::White()));
  Outlined(img, Circle(c, 0.075f), Rgb(1, 0.9f, 0.45f), Rgb(0.9f, 0.56f, 0.1f), Rgb(0.55f, 0.3f, 0.05f), 0.01f);
  Fill(img, Star(c, 5, 0.045f, 0.02f), Solid(Rgb(1, 0.98f, 0.8f)));
  return Art(std::move(img));
}

SpriteArt Wheel6() {
  return PrizeWheel(6, 0, {{Rgb(0.72f, 0.42f, 1), Rgb(0.5f, 0.22f, 0.86f)}, {Rgb(0.45f, 0.9f, 0.4f), Rgb(0.18f, 0.66f, 0.2f)},
                           {Rgb(1, 0.45f, 0.45f), Rgb(0.86f, 0.16f, 0.22f)}, {Rgb(1, 0.72f, 0.3f), Rgb(0.96f, 0.48f, 0.1f)},
                           {Rgb(0.45f, 0.86f, 1), Rgb(0.16f, 0.58f, 0.92f)}, {Rgb(1, 0.92f, 0.4f), Rgb(0.96f, 0.74f, 0.1f)}});
}

SpriteArt Wheel4() {
  return PrizeWheel(4, 45, {{Rgb(1, 0.48f, 0.55f), Rgb(0.88f, 0.2f, 0.32f)}, {Rgb(0.45f, 0.9f, 0.45f), Rgb(0.16f, 0.64f, 0.24f)},
                            {Rgb(0.45f, 0.82f, 1), Rgb(0.2f, 0.5f, 0.94f)}, {Rgb(1, 0.86f, 0.35f), Rgb(0.98f, 0.62f, 0.1f)}});
}

// The spin button's two faces: free (green) and video (orange, with a play mark).
SpriteArt SpinButton(bool video) {
  RgbaImage img(384, 128);
  const float h = 128.0f / 384.0f, mid = h * 0.5f;
  Shape pill = RoundBox({0.5f, mid + 0.008f}, {0.485f, mid - 0.03f}, mid - 0.03f);
  Color top = video ? Rgb(1, 0.7f, 0.28f) : Rgb(0.5f, 0.9f, 0.36f), bottom = video ? Rgb(0.94f, 0.42f, 0.1f) : Rgb(0.18f, 0.64f, 0.18f);
  Fill(img, Offset(pill, {0, -0.018f}), Solid(video ? Rgb(0.66f, 0.26f, 0.04f) : Rgb(0.1f, 0.42f, 0.1f)));
  Fill(img, pill, {top, bottom, 1});
  Fill(img, RoundBox({0.5f, mid + 0.06f}, {0.42f, 0.022f}, 0.022f), Solid(Rgb(1, 1, 1, 0.35f), 2));
  if (video) {
    const Vec2 c{0.14f, mid + 0.004f};
    Fill(img, Circle(c, 0.085f), Solid(Color::White()));
    Fill(img, Polygon({{c.x - 0.028f, c.y - 0.045f}, {c.x - 0.028f, c.y + 0.045f}, {c.x + 0.048f, c.y}}), Solid(bottom));
  }
  return Art(std::move(img));
}

// The home screen's sky: a vertical blue gradient with soft light spots.
SpriteArt HomeSky() {
  RgbaImage img(288, 512);
  const float w = 288.0f / 512.0f;
  Fill(img, RoundBox({w * 0.5f, 0.5f}, {w * 0.5f + 0.01f, 0.51f}, 0), {Rgb(0.36f, 0.66f, 0.98f), Rgb(0.16f, 0.3f, 0.7f), 1});
  const Vec3 spots[] = {{0.1f, 0.86f, 0.12f}, {0.48f, 0.93f, 0.08f}, {0.5f, 0.62f, 0.16f}, {0.06f, 0.42f, 0.1f},
                        {0.52f, 0.24f, 0.12f}, {0.2f, 0.1f, 0.09f}};
  for (const Vec3& s : spots) Glow(img, {s.x, s.y}, s.z, Rgb(1, 1, 1, 0.18f));
  return Art(std::move(img));
}

}  // namespace

void AddFrontEndArt() {
  AddSpriteRecipe("wheel6", Wheel6);
  AddSpriteRecipe("wheel4", Wheel4);
  AddSpriteRecipe("spinFree", [] { return SpinButton(false); });
  AddSpriteRecipe("spinVideo", [] { return SpinButton(true); });
  AddSpriteRecipe("homeSky", HomeSky);
}

}  // namespace sprites
