// The play screen's icons: coin, boosters, stars, the control glyphs, the multiplier bar
// and its pointer, the timer's panel.
#include <cmath>

#include "assets/sprites/paint_kit.h"

namespace sprites {

using namespace tov;
using namespace tov::paint;

namespace {

// Painted from back to front, since each fill covers the ones before it: dark rim, bright face,
// groove, star, shine. As in the other icons, positions and sizes are fractions of the image's
// width, with y growing upwards.
SpriteArt Coin() {
  RgbaImage img(kIcon, kIcon);
  const Vec2 c{0.5f, 0.5f};
  DropShadow(img, Circle(c, 0.44f));
  Fill(img, Circle(c, 0.44f), {Rgb(0.92f, 0.62f, 0.1f), Rgb(0.72f, 0.4f, 0.04f), 1});
  Fill(img, Circle(c, 0.36f), {Rgb(1, 0.9f, 0.38f), Rgb(0.98f, 0.68f, 0.12f), 1});
  Fill(img, Ring(c, 0.3f, 0.014f), Solid(Rgb(0.86f, 0.56f, 0.08f, 0.8f)));
  // A darker star slightly lower shows beneath the bright one and makes it look raised.
  Fill(img, Offset(Star(c, 5, 0.19f, 0.085f), {0, -0.012f}), Solid(Rgb(0.78f, 0.48f, 0.04f)));
  Fill(img, Star(c, 5, 0.19f, 0.085f), Solid(Rgb(1, 0.96f, 0.64f)));
  Glow(img, {0.37f, 0.66f}, 0.16f, Rgb(1, 1, 1, 0.55f));
  return Art(std::move(img));
}

// A light bulb with rays: the glow and rays go down first, then the glass, the filament inside it,
// and the metal socket over the neck.
SpriteArt Hint() {
  RgbaImage img(kIcon, kIcon);
  const Vec2 c{0.5f, 0.6f};
  Glow(img, c, 0.46f, Rgb(1, 0.95f, 0.5f, 0.55f));
  // Five rays 35 degrees apart cover the upper half only, leaving the space below for the socket.
  // They start at 0.33 from the centre, clear of the glass, whose radius is 0.25.
  for (float deg : {20.0f, 55.0f, 90.0f, 125.0f, 160.0f}) {
    Vec2 d{std::cos(deg * kDeg2Rad), std::sin(deg * kDeg2Rad)};
    Fill(img, Segment(c + d * 0.33f, c + d * 0.43f, 0.022f), Solid(Rgb(1, 0.8f, 0.15f)));
  }
  // The tapered neck is joined to the round glass before painting, so one outline runs around
  // both.
  Shape bulb = Union(Circle(c, 0.25f), Polygon({{0.33f, 0.5f}, {0.67f, 0.5f}, {0.59f, 0.33f}, {0.41f, 0.33f}}));
  Outlined(img, bulb, Rgb(1, 0.98f, 0.66f), Rgb(1, 0.78f, 0.18f), Rgb(0.85f, 0.55f, 0.05f));
  Fill(img, Arc({0.5f, 0.52f}, 0.07f, 20, 160, 0.014f), Solid(Rgb(0.9f, 0.5f, 0.08f)));
  Fill(img, Segment({0.44f, 0.36f}, {0.45f, 0.5f}, 0.01f), Solid(Rgb(0.9f, 0.5f, 0.08f)));
  Fill(img, Segment({0.56f, 0.36f}, {0.55f, 0.5f}, 0.01f), Solid(Rgb(0.9f, 0.5f, 0.08f)));
  Outlined(img, RoundBox({0.5f, 0.28f}, {0.1f, 0.045f}, 0.025f), Rgb(0.78f, 0.8f, 0.86f), Rgb(0.55f, 0.57f, 0.64f), Rgb(0.3f, 0.32f, 0.38f), 0.012f);
  Outlined(img, RoundBox({0.5f, 0.19f}, {0.085f, 0.04f}, 0.025f), Rgb(0.72f, 0.74f, 0.8f), Rgb(0.5f, 0.52f, 0.6f), Rgb(0.3f, 0.32f, 0.38f), 0.012f);
  Fill(img, Circle({0.5f, 0.12f}, 0.04f), Solid(Rgb(0.3f, 0.32f, 0.38f)));
  Glow(img, {0.41f, 0.7f}, 0.1f, Rgb(1, 1, 1, 0.8f));
  return Art(std::move(img));
}

// A snowflake gathered into a single shape before any painting, so the shadow and the outline
// follow the whole flake and no lines show where arms and branches cross.
SpriteArt Freeze() {
  RgbaImage img(kIcon, kIcon);
  const Vec2 c{0.5f, 0.5f};
  Shape flake = Circle(c, 0.07f);
  for (int k = 0; k < 6; ++k) {
    // The first arm points straight up, the others follow every 60 degrees.
    float a = (90.0f + 60.0f * static_cast<float>(k)) * kDeg2Rad;
    Vec2 d{std::cos(a), std::sin(a)};
    flake = Union(flake, Segment(c, c + d * 0.4f, 0.034f));
    for (float at : {0.2f, 0.31f}) {
      // The outer pair of branches is shorter, so it stays within the arm: it reaches 0.31 + 0.08
      // * cos 45° = 0.37 along it, and the arm is 0.4 long.
      float len = at < 0.25f ? 0.12f : 0.08f;
      for (float side : {-1.0f, 1.0f}) {
        // Branches lean 45 degrees to either side of their arm; on the upright arm they point to
        // 45 and 135 degrees.
        float b = a + side * 45.0f * kDeg2Rad;
        Vec2 from = c + d * at;
        flake = Union(flake, Segment(from, from + Vec2{std::cos(b), std::sin(b)} * len, 0.026f));
      }
    }
  }
  DropShadow(img, flake);
  Outlined(img, flake, Rgb(0.92f, 0.99f, 1), Rgb(0.55f, 0.82f, 1), Rgb(0.12f, 0.38f, 0.75f), 0.024f);
  return Art(std::move(img));
}

SpriteArt ExtraTime() {
  RgbaImage img(kIcon, kIcon);
  // The clock sits left of and below the middle to make room for the plus badge at the upper
  // right.
  const Vec2 c{0.47f, 0.47f};
  DropShadow(img, Circle(c, 0.41f));
  Fill(img, Circle(c, 0.41f), {Rgb(0.36f, 0.64f, 1), Rgb(0.1f, 0.34f, 0.85f), 1});
  Fill(img, Circle(c, 0.32f), {Color::White(), Rgb(0.88f, 0.92f, 1), 1});
  for (int i = 0; i < 12; ++i) {
    float a = static_cast<float>(i) * 30.0f * kDeg2Rad;
    Vec2 d{std::cos(a), std::sin(a)};
    // Every third mark, at 0, 90, 180 and 270 degrees, is twice as long as the rest: 0.06 against
    // 0.03. All end at 0.29, inside the white face of radius 0.32.
    float inner = i % 3 == 0 ? 0.23f : 0.26f;
    Fill(img, Segment(c + d * inner, c + d * 0.29f, 0.012f), Solid(Rgb(0.25f, 0.28f, 0.38f)));
  }
  Fill(img, Segment(c, c + Vec2{0, 0.22f}, 0.024f), Solid(Rgb(0.15f, 0.17f, 0.25f)));
  Fill(img, Segment(c, c + Vec2{0.15f, -0.06f}, 0.024f), Solid(Rgb(0.15f, 0.17f, 0.25f)));
  // Painted after the hands to cover the point where they meet.
  Fill(img, Circle(c, 0.035f), Solid(Rgb(0.9f, 0.2f, 0.2f)));
  // The badge overlaps the clock's rim, so it has to come last; its white outline separates it
  // from the blue.
  const Vec2 b{0.79f, 0.79f};
  Outlined(img, Circle(b, 0.15f), Rgb(0.5f, 0.88f, 0.32f), Rgb(0.22f, 0.66f, 0.16f), Color::White(), 0.02f);
  Fill(img, Union(RoundBox(b, {0.085f, 0.026f}, 0.015f), RoundBox(b, {0.026f, 0.085f}, 0.015f)), Solid(Color::White()));
  return Art(std::move(img));
}

// The relaxed mode's calm icon: an infinity sign, time without end, on a soft green disc.
SpriteArt Calm() {
  RgbaImage img(kIcon, kIcon);
  const Vec2 c{0.5f, 0.5f};
  DropShadow(img, Circle(c, 0.42f));
  Fill(img, Circle(c, 0.42f), {Rgb(0.62f, 0.9f, 0.72f), Rgb(0.27f, 0.68f, 0.52f), 1});
  // The rings' centre lines come within 0.03 of each other in the middle (0.35 + 0.135 = 0.485 and
  // 0.515), so their bands overlap there and read as one crossing.
  Shape loops = Union(Ring(c - Vec2{0.15f, 0}, 0.135f, 0.05f), Ring(c + Vec2{0.15f, 0}, 0.135f, 0.05f));
  // A slightly larger dark copy underneath becomes the border, both outside the loops and within
  // their holes.
  Fill(img, Grow(loops, 0.02f), Solid(Rgb(0.1f, 0.38f, 0.32f)));
  Fill(img, loops, Solid(Color::White()));
  return Art(std::move(img));
}

SpriteArt Magnet() {
  RgbaImage img(kIcon, kIcon);
  const Vec2 c{0.5f, 0.46f};
  // The lower half of a ring makes the bend. The legs are centred at 0.5 ± 0.2, on the ring's
  // radius, and start at 0.46, the height of its centre, so they continue the bend. Changing the
  // radius or the centre means moving the legs too.
  Shape body = Union(Arc(c, 0.2f, 180, 360, 0.1f),
                     Union(RoundBox({0.3f, 0.63f}, {0.1f, 0.17f}, 0), RoundBox({0.7f, 0.63f}, {0.1f, 0.17f}, 0)));
  DropShadow(img, body);
  Outlined(img, body, Rgb(1, 0.36f, 0.32f), Rgb(0.78f, 0.1f, 0.12f), Rgb(0.45f, 0.05f, 0.08f));
  // The silver tips are as wide as the legs and end at the same height, 0.74 + 0.06 = 0.63 + 0.17
  // = 0.8.
  for (float x : {0.3f, 0.7f})
    Fill(img, RoundBox({x, 0.74f}, {0.1f, 0.06f}, 0), {Rgb(0.95f, 0.96f, 1), Rgb(0.68f, 0.7f, 0.76f), 1});
  Fill(img, Arc(c, 0.2f, 200, 250, 0.02f), Solid(Rgb(1, 1, 1, 0.5f)));
  // Three sparks above each pole. The outer ones spread as they rise, from 0.084 to 0.108 off the
  // pole's middle, while the centre one stays upright.
  for (float x : {0.3f, 0.7f})
    for (float dx : {-0.06f, 0.0f, 0.06f})
      Fill(img, Segment({x + dx * 1.4f, 0.86f}, {x + dx * 1.8f, 0.93f}, 0.012f), Solid(Rgb(1, 0.85f, 0.2f)));
  return Art(std::move(img));
}

SpriteArt Gift() {
  RgbaImage img(kIcon, kIcon);
  Shape box = RoundBox({0.5f, 0.36f}, {0.3f, 0.22f}, 0.03f);
  Shape lid = RoundBox({0.5f, 0.62f}, {0.36f, 0.08f}, 0.03f);
  // One shadow for box and lid together, so the lid casts none on the box.
  DropShadow(img, Union(box, lid));
  Outlined(img, box, Rgb(0.45f, 0.7f, 1), Rgb(0.2f, 0.42f, 0.9f), Rgb(0.1f, 0.2f, 0.5f));
  // The lid follows the box because it covers the top 0.04 of it.
  Outlined(img, lid, Rgb(0.55f, 0.78f, 1), Rgb(0.3f, 0.52f, 0.95f), Rgb(0.1f, 0.2f, 0.5f));
  Color ribbon = Rgb(1, 0.82f, 0.25f);
  Fill(img, RoundBox({0.5f, 0.36f}, {0.055f, 0.22f}, 0), Solid(ribbon));
  Fill(img, RoundBox({0.5f, 0.62f}, {0.055f, 0.08f}, 0), Solid(ribbon));
  // The side's sign mirrors one triangle into the left and right loops of the bow; both start at
  // the middle, where the knot painted afterwards hides the joint.
  for (float side : {-1.0f, 1.0f}) {
    Shape loop = Polygon({{0.5f, 0.72f}, {0.5f + side * 0.2f, 0.86f}, {0.5f + side * 0.22f, 0.74f}});
    Outlined(img, loop, Rgb(1, 0.88f, 0.35f), Rgb(0.95f, 0.66f, 0.1f), Rgb(0.7f, 0.42f, 0.04f), 0.016f);
  }
  Fill(img, Circle({0.5f, 0.73f}, 0.04f), Solid(Rgb(0.95f, 0.66f, 0.1f)));
  return Art(std::move(img));
}

// The background shared by Plus and Tick. It paints into the caller's image and must be called
// before the white mark, which it would otherwise cover.
void GreenDisc(RgbaImage& img) {
  const Vec2 c{0.5f, 0.5f};
  DropShadow(img, Circle(c, 0.42f));
  Outlined(img, Circle(c, 0.42f), Rgb(0.5f, 0.88f, 0.34f), Rgb(0.2f, 0.64f, 0.16f), Rgb(0.1f, 0.4f, 0.08f));
}

SpriteArt Plus() {
  RgbaImage img(kIcon, kIcon);
  GreenDisc(img);
  Fill(img, Union(RoundBox({0.5f, 0.5f}, {0.22f, 0.065f}, 0.03f), RoundBox({0.5f, 0.5f}, {0.065f, 0.22f}, 0.03f)), Solid(Color::White()));
  return Art(std::move(img));
}

SpriteArt Tick() {
  RgbaImage img(kIcon, kIcon);
  GreenDisc(img);
  // Both strokes share the point (0.44, 0.36), which closes the corner of the tick.
  Fill(img, Union(Segment({0.3f, 0.52f}, {0.44f, 0.36f}, 0.055f), Segment({0.44f, 0.36f}, {0.72f, 0.66f}, 0.055f)), Solid(Color::White()));
  return Art(std::move(img));
}

SpriteArt StarArt(bool filled) {
  RgbaImage img(kIcon, kIcon);
  // Both variants start from this same star, so swapping an empty one for a filled one doesn't
  // shift or resize it.
  Shape star = Grow(Star({0.5f, 0.48f}, 5, 0.44f, 0.2f), 0.015f);
  if (filled) {
    DropShadow(img, star);
    Outlined(img, star, Rgb(1, 0.92f, 0.4f), Rgb(1, 0.62f, 0.08f), Rgb(0.78f, 0.42f, 0.04f), 0.026f);
    Fill(img, Offset(Star({0.5f, 0.5f}, 5, 0.22f, 0.1f), {0, 0.03f}), Solid(Rgb(1, 1, 1, 0.3f), 3));
  } else {
    // The dark backing is grown by 0.026, the width of the filled star's outline, so the two match
    // in size. The star above it is partly transparent and lets some of the dark through.
    Fill(img, Grow(star, 0.026f), Solid(Rgb(0.3f, 0.26f, 0.34f, 0.9f)));
    Fill(img, star, {Rgb(0.55f, 0.52f, 0.62f, 0.7f), Rgb(0.4f, 0.37f, 0.48f, 0.7f), 1});
  }
  return Art(std::move(img));
}

// Returns only the shape, a pair of joined notes, and leaves the painting to Music. The second
// note is the first moved by 0.36 to the right and 0.08 up, and the beam's corners lie on the
// stems' outer edges and tops, so the three sets of numbers have to change together.
Shape Note() {
  Shape heads = Union(Circle({0.33f, 0.3f}, 0.1f), Circle({0.69f, 0.38f}, 0.1f));
  Shape stems = Union(RoundBox({0.405f, 0.55f}, {0.03f, 0.25f}, 0.01f), RoundBox({0.765f, 0.63f}, {0.03f, 0.25f}, 0.01f));
  Shape beam = Polygon({{0.375f, 0.8f}, {0.795f, 0.88f}, {0.795f, 0.77f}, {0.375f, 0.69f}});
  return Union(heads, Union(stems, beam));
}

SpriteArt Music(bool on) {
  RgbaImage img(kIcon, kIcon);
  Glyph(img, Note());
  // The off state keeps the same note and strikes it through. The wider white stroke goes first,
  // leaving a border of 0.025 around the red one.
  if (!on) {
    Shape slash = Segment({0.18f, 0.2f}, {0.82f, 0.84f}, 0.045f);
    Fill(img, Grow(slash, 0.025f), Solid(Color::White()));
    Fill(img, slash, Solid(Rgb(0.9f, 0.16f, 0.16f)));
  }
  return Art(std::move(img));
}

SpriteArt Pause() {
  RgbaImage img(kIcon, kIcon);
  // The bars lie evenly about the middle, 0.13 to each side, with a gap of 0.09 between them.
  Glyph(img, Union(RoundBox({0.37f, 0.5f}, {0.085f, 0.26f}, 0.04f), RoundBox({0.63f, 0.5f}, {0.085f, 0.26f}, 0.04f)));
  return Art(std::move(img));
}

SpriteArt Home() {
  RgbaImage img(kIcon, kIcon);
  Shape roof = Grow(Polygon({{0.5f, 0.82f}, {0.16f, 0.52f}, {0.84f, 0.52f}}), 0.03f);
  Shape body = RoundBox({0.5f, 0.36f}, {0.24f, 0.2f}, 0.03f);
  Shape house = Union(Union(roof, body), RoundBox({0.7f, 0.72f}, {0.045f, 0.1f}, 0.01f));
  // The door is cut out rather than painted, so whatever is behind the icon shows through it. The
  // cut begins at 0.14, below the wall's lower edge at 0.16, so no sliver is left under the door.
  Glyph(img, Subtract(house, RoundBox({0.5f, 0.26f}, {0.07f, 0.12f}, 0.02f)));
  return Art(std::move(img));
}

// A circular arrow turning clockwise. The ring runs from 80 to 390 degrees, which leaves a gap
// between 30 and 80 degrees for the arrowhead.
SpriteArt Retry() {
  RgbaImage img(kIcon, kIcon);
  const Vec2 c{0.5f, 0.48f};
  const float r = 0.27f, a = 80.0f * kDeg2Rad;
  // The ring's open end, about (0.55, 0.75), where the head is attached.
  Vec2 p{c.x + r * std::cos(a), c.y + r * std::sin(a)};
  // n points outwards from the centre and t runs clockwise along the ring, into the gap.
  Vec2 n{std::cos(a), std::sin(a)}, t{std::sin(a), -std::cos(a)};
  // The tip lies 0.17 ahead of the ring's end. The base is set 0.02 behind it, so that head and
  // ring overlap without a seam.
  Shape head = Polygon({p + t * 0.17f, p + n * 0.15f - t * 0.02f, p - n * 0.15f - t * 0.02f});
  Glyph(img, Union(Arc(c, r, 80, 390, 0.07f), head));
  return Art(std::move(img));
}

SpriteArt Next() {
  RgbaImage img(kIcon, kIcon);
  Glyph(img, Grow(Polygon({{0.32f, 0.22f}, {0.32f, 0.78f}, {0.78f, 0.5f}}), 0.04f));
  return Art(std::move(img));
}

// A video camera: what a button costs when it plays a rewarded video.
SpriteArt Video() {
  RgbaImage img(kIcon, kIcon);
  Shape body = RoundBox({0.4f, 0.5f}, {0.26f, 0.19f}, 0.06f);
  // Growing the lens also joins it to the body: its point at 0.68 is 0.02 beyond the body's edge
  // at 0.66, and it grows by 0.025.
  Shape lens = Grow(Polygon({{0.68f, 0.5f}, {0.88f, 0.66f}, {0.88f, 0.34f}}), 0.025f);
  // The play mark is a hole in the white, not a second colour.
  Glyph(img, Subtract(Union(body, lens), Grow(Polygon({{0.33f, 0.6f}, {0.33f, 0.4f}, {0.49f, 0.5f}}), 0.01f)));
  return Art(std::move(img));
}

SpriteArt MultiplierBar() {
  // Seven segments x2 x3 x4 x5 x4 x3 x2, as wide as the pointer's ranges on the 580 wide bar.
  RgbaImage img(580, 80);
  // Heights are fractions of the width as well, so the top of this image is at 80 / 580 = 0.138
  // and not at 1.
  const float h = 80.0f / 580.0f, mid = h * 0.5f;
  Fill(img, RoundBox({0.5f, mid}, {0.497f, mid - 0.004f}, mid), Solid(Rgb(0.2f, 0.14f, 0.3f)));
  // In pixels, and adding up to the full 580. A change here has to be matched in the pointer's
  // ranges, or the pointer would pay a different multiplier than the colour it stands on.
  const float widths[7] = {75, 90, 85, 80, 85, 90, 75};
  const Color colors[4] = {Rgb(0.3f, 0.78f, 0.3f), Rgb(0.25f, 0.6f, 0.95f), Rgb(1, 0.6f, 0.15f), Rgb(0.95f, 0.25f, 0.35f)};
  // Indexes into the colours, not multipliers: 0 stands for x2 and 3 for x5, mirrored about the
  // middle.
  const int factor[7] = {0, 1, 2, 3, 2, 1, 0};
  float x = 0;
  for (int i = 0; i < 7; ++i) {
    float w = widths[i] / 580.0f;
    Color top = colors[factor[i]], bottom{top.r * 0.75f, top.g * 0.75f, top.b * 0.75f, 1};
    // Each segment is inset by 0.004 at both sides, which leaves gaps of about 4.6 pixels.
    // Intersecting with the long rounded bar gives the two end segments their round ends.
    Shape seg = Intersect(RoundBox({x + w * 0.5f, mid}, {w * 0.5f - 0.004f, mid - 0.018f}, 0.01f),
                          RoundBox({0.5f, mid}, {0.49f, mid - 0.018f}, mid - 0.018f));
    Fill(img, seg, {top, bottom, 1});
    // Advances by the full width, without the inset, so the gaps don't push later segments out of
    // place.
    x += w;
  }
  Fill(img, RoundBox({0.5f, mid + 0.03f}, {0.47f, 0.012f}, 0.012f), Solid(Rgb(1, 1, 1, 0.3f), 2));
  return Art(std::move(img));
}

SpriteArt Pointer() {
  RgbaImage img(128, 128);
  // The arrow points down, its tip at the middle of the lower edge.
  Shape arrow = Grow(Polygon({{0.5f, 0.12f}, {0.24f, 0.8f}, {0.76f, 0.8f}}), 0.03f);
  DropShadow(img, arrow);
  Outlined(img, arrow, Color::White(), Rgb(0.9f, 0.9f, 0.95f), Rgb(0.2f, 0.14f, 0.3f), 0.03f);
  return Art(std::move(img));
}

// The timer's panel, drawn in its own colours (shown untinted). Frozen, it turns icy blue,
// still dark enough for white digits, with a white frosted rim, glints and two icicles in
// its corners (the nine-slice keeps those where they are).
SpriteArt TimerBg(bool frozen) {
  RgbaImage img(256, 96);
  const float h = 96.0f / 256.0f, mid = h * 0.5f;
  Shape pill = RoundBox({0.5f, mid}, {0.485f, mid - 0.02f}, mid - 0.02f);
  // The normal panel ends here. Both panels use the same image size and the same border of 44, so
  // switching between them leaves the stretching unchanged.
  if (!frozen) {
    Fill(img, Grow(pill, 0.012f), Solid(Rgb(0.42f, 0.48f, 0.78f)));
    Fill(img, pill, {Rgb(0.16f, 0.2f, 0.42f), Rgb(0.07f, 0.09f, 0.24f), 1});
    return Art(std::move(img), 44);
  }
  Fill(img, Grow(pill, 0.016f), Solid(Color::White()));
  Fill(img, pill, {Rgb(0.5f, 0.78f, 0.98f), Rgb(0.2f, 0.46f, 0.84f), 1});
  // Frost creeping in from the rim.
  Fill(img, Subtract(pill, Grow(pill, -0.022f)), Solid(Rgb(0.9f, 0.97f, 1, 0.7f), 2));
  for (float x : {0.1f, 0.9f}) {
    // Points from each corner towards the middle, so the smaller second icicle sits on the inner
    // side at both ends: around 0.16 on the left and 0.84 on the right.
    float side = x < 0.5f ? 1.0f : -1.0f;
    Fill(img, Polygon({{x - 0.03f, 0.04f}, {x + 0.03f, 0.04f}, {x + side * 0.005f, -0.02f}}), Solid(Color::White(), 2));
    Fill(img, Polygon({{x + side * 0.04f, 0.035f}, {x + side * 0.075f, 0.035f}, {x + side * 0.06f, 0.0f}}),
         Solid(Rgb(1, 1, 1, 0.9f), 2));
  }
  // The glints come last, on top of the frost and the icicles.
  for (Vec2 p : {Vec2{0.09f, 0.28f}, Vec2{0.16f, 0.09f}, Vec2{0.86f, 0.29f}, Vec2{0.92f, 0.15f}})
    Glow(img, p, 0.035f, Rgb(1, 1, 1, 0.95f));
  return Art(std::move(img), 44);
}


// A pointing hand, the index finger up: the first level's drag hint. Its fingertip is at
// kHandTip (the scene sets the pivot there), so the tip is where the hand points.
SpriteArt Hand() {
  RgbaImage img(kIcon, kIcon);
  const Color skinTop = Rgb(1, 0.9f, 0.78f), skinBottom = Rgb(0.98f, 0.76f, 0.6f), line = Rgb(0.45f, 0.26f, 0.18f);
  // The finger's top is at 0.64 + 0.22 = 0.86, with x at 0.42. Moving or resizing it means
  // updating kHandTip as well, or the hand would point beside its target.
  Shape index = RoundBox({0.42f, 0.64f}, {0.065f, 0.22f}, 0.065f);
  Shape palm = RoundBox({0.53f, 0.3f}, {0.2f, 0.19f}, 0.1f);
  Shape knuckles = Union(Circle({0.55f, 0.47f}, 0.07f), Union(Circle({0.65f, 0.44f}, 0.065f), Circle({0.73f, 0.39f}, 0.055f)));
  Shape thumb = Segment({0.36f, 0.28f}, {0.23f, 0.44f}, 0.06f);
  // Joined before painting, so the outline goes around the whole hand and not around each finger.
  Shape hand = Union(Union(index, palm), Union(knuckles, thumb));
  DropShadow(img, hand, 0.45f);
  Outlined(img, hand, skinTop, skinBottom, line, 0.02f);
  // The creases between the folded fingers and the cuff.
  for (float x : {0.6f, 0.69f}) Fill(img, Segment({x, 0.41f}, {x - 0.01f, 0.35f}, 0.008f), Solid(line));
  // The cuff overlaps the lower end of the palm, between 0.11 and 0.14, and so is painted after
  // it.
  Fill(img, RoundBox({0.54f, 0.08f}, {0.17f, 0.06f}, 0.03f), {Rgb(0.4f, 0.6f, 1), Rgb(0.2f, 0.38f, 0.85f), 1});
  Glow(img, {0.4f, 0.78f}, 0.05f, Rgb(1, 1, 1, 0.7f));
  return Art(std::move(img));
}

}  // namespace

// Ties each sprite name to the function that draws it. Where one function draws two variants, a
// small lambda fixes its flag, because a recipe is called without arguments.
void AddPlayIcons() {
  AddSpriteRecipe("coin", Coin);
  AddSpriteRecipe("hint", Hint);
  AddSpriteRecipe("freeze", Freeze);
  AddSpriteRecipe("extraTime", ExtraTime);
  AddSpriteRecipe("magnet", Magnet);
  AddSpriteRecipe("calm", Calm);
  AddSpriteRecipe("gift", Gift);
  AddSpriteRecipe("plus", Plus);
  AddSpriteRecipe("tick", Tick);
  AddSpriteRecipe("starFilled", [] { return StarArt(true); });
  AddSpriteRecipe("starEmpty", [] { return StarArt(false); });
  AddSpriteRecipe("musicOn", [] { return Music(true); });
  AddSpriteRecipe("musicOff", [] { return Music(false); });
  AddSpriteRecipe("pause", Pause);
  AddSpriteRecipe("home", Home);
  AddSpriteRecipe("retry", Retry);
  AddSpriteRecipe("next", Next);
  AddSpriteRecipe("video", Video);
  AddSpriteRecipe("multiplierBar", MultiplierBar);
  AddSpriteRecipe("pointer", Pointer);
  AddSpriteRecipe("timerBg", [] { return TimerBg(false); });
  AddSpriteRecipe("timerBgFreeze", [] { return TimerBg(true); });
  AddSpriteRecipe("hand", Hand);
}

}  // namespace sprites
