/*
 * Builds the pieces that the six-segment and the four-prize wheel panels put together, then ties
 * them to a wheel component. A panel creates the cover and the card, places the disc, marks,
 * pointer and buttons on the card, and adds a prize panel whose pictures start switched off.
 * WireWheel comes after these because it hands the finished objects to the wheel. Angles are
 * degrees on the disc, counterclockwise from its right side, so 90 is the top, under the pointer,
 * while the disc is unturned.
 */
#include "scenes/home_page/wheel_parts.h"

#include <cmath>

#include "game/frontend/spin_pointer.h"
#include "platform/physics/collider_2d.h"
#include "scenes/shared/palette.h"
#include "scenes/shared/ui_kit.h"

namespace scenes::home {

using tov::Color;
using tov::GameObject;
using namespace ui;
using namespace palette;

namespace {

// Serves as both the drawn and the collider radius, so picture and contact area agree. On the 800
// wide disc the ring is 364 from the centre, so a peg covers 348 to 380, inside the edge at 400.
constexpr float kPegRadius = 16;
// Pegs sit on the golden rim, between the face's edge and the disc's edge.
constexpr float kPegRing = kWheelSize * 0.455f;

}  // namespace

GameObject* WheelCard(tov::Scene& s, GameObject* parent, const char* name, const FrontEndAssets& a, const char* title,
                      tov::Vec3 hidden) {
  GameObject* card = Element(s, name, parent, {.size = {1000, 1480}});
  AddImage(card, a.play->sprites.panel, {0.3f, 0.2f, 0.55f, 1});
  // Replaces the position Element gave, so the card waits at the hidden place its own wheel
  // defines.
  card->SetLocalPosition(hidden);
  Label(s, "Title", card, {.position = {0, 630}, .size = {900, 130}}, title, 100, kGold);
  return card;
}

tov::Text* WheelCaption(tov::Scene& s, GameObject* card, float y) {
  return Label(s, "Caption", card, {.position = {0, y}, .size = {900, 60}}, "", 40, {0.9f, 0.88f, 1, 1});
}

GameObject* WheelDisc(tov::Scene& s, GameObject* card, const FrontEndAssets& a, const SpritePtr& sprite, int segments,
                      float firstBoundary) {
  GameObject* disc = Element(s, "Wheel", card, {.position = kWheelAt, .size = {kWheelSize, kWheelSize}});
  AddDecoration(disc, sprite, Color::White());
  // The sprite's printed boundaries must match these angles, or pegs stand inside segments. Six
  // segments from 0 give 0, 60, 120 up to 300; four from 45 give 45, 135, 225 and 315.
  for (int k = 0; k < segments; ++k) {
    float deg = firstBoundary + 360.0f * static_cast<float>(k) / static_cast<float>(segments);
    tov::Vec2 at{kPegRing * std::cos(deg * tov::kDeg2Rad), kPegRing * std::sin(deg * tov::kDeg2Rad)};
    GameObject* peg = Element(s, "Peg" + std::to_string(k), disc, {.position = at, .size = {2 * kPegRadius, 2 * kPegRadius}});
    AddDecoration(peg, a.play->sprites.round, {1, 0.97f, 0.85f, 1});
    // The peg is a child of the disc, so its collider turns with it and passes through the
    // pointer's trigger area.
    peg->AddComponent<tov::CircleCollider2D>(tov::CircleCollider2DDef{.radius = kPegRadius});
  }
  return disc;
}

void SegmentMark(tov::Scene& s, GameObject* disc, float degrees, const SpritePtr& icon, const std::string& text) {
  GameObject* mark = Element(s, "Mark" + std::to_string(static_cast<int>(std::lround(degrees))), disc, {.size = {200, 300}});
  // The mark's centre is 216 from the disc's centre. At 30 degrees that is about (187, 108) with a
  // turn of -60, so the mark's top points outward and stands upright once the disc has turned by
  // 60.
  const float r = kWheelSize * 0.27f;
  mark->SetLocalPosition({r * std::cos(degrees * tov::kDeg2Rad), r * std::sin(degrees * tov::kDeg2Rad), 0});
  mark->SetLocalEulerAngles({0, 0, degrees - 90});
  AddDecoration(Element(s, "Icon", mark, {.position = {0, 30}, .size = {125, 125}}), icon, Color::White());
  if (!text.empty()) Label(s, "Text", mark, {.position = {0, -70}, .size = {200, 60}}, text, 46, Color::White());
}

GameObject* WheelPointer(tov::Scene& s, GameObject* card, const FrontEndAssets& a) {
  // Pivot near the pointer's top, so a kick swings its tip along the rim.
  const float top = kWheelAt.y + kWheelSize * 0.5f;
  // The pivot lies at y 540 on the card, 40 above the disc's top. Of the height of 150, 120 hangs
  // below it, so the tip reaches y 420, past the pegs' ring at 464.
  GameObject* pointer = Element(s, "Pointer", card, {.position = {0, top + 40}, .size = {110, 150}, .pivot = {0.5f, 0.8f}});
  AddDecoration(pointer, a.play->sprites.pointer, kRed);
  // The offset counts from the pivot: 40 + 400 - 364 = 76 down, which centres the trigger at y
  // 464, where a peg crosses the top. Deriving it from the constants keeps it on the ring if the
  // wheel's size changes.
  pointer->AddComponent<tov::BoxCollider2D>(tov::BoxCollider2DDef{.size = {24, 60}, .offset = {0, -(40 + kWheelSize * 0.5f - kPegRing)}, .isTrigger = true});
  pointer->AddComponent<SpinPointer>();
  return pointer;
}

GameObject* PrizePicture(tov::Scene& s, GameObject* panel, const char* name, const FrontEndAssets& a, const SpritePtr& icon,
                         const std::string& text) {
  GameObject* picture = Element(s, name, panel, {.position = {0, 60}, .size = {700, 440}});
  AddDecoration(Element(s, "Glow", picture, {.position = {0, 60}, .size = {460, 460}}), a.sprites.glow, {1, 0.85f, 0.4f, 0.8f});
  AddDecoration(Element(s, "Icon", picture, {.position = {0, 60}, .size = {260, 260}}), icon, Color::White());
  Label(s, "Text", picture, {.position = {0, -160}, .size = {700, 100}}, text, 72, kInk);
  picture->SetActive(false);
  return picture;
}

GameObject* WheelCover(tov::Scene& s, GameObject* canvas, const char* name, const FrontEndAssets& a) {
  GameObject* cover = Stretched(s, name, canvas);
  AddImage(cover, a.play->sprites.dim, {0, 0, 0.05f, 0.72f});
  cover->SetActive(false);
  return cover;
}

WheelButtons AddWheelButtons(tov::Scene& s, GameObject* card, const FrontEndAssets& a, float spinY) {
  WheelButtons out{};
  out.spin = MakeButton(s, "SpinButton", card, {.position = {0, spinY}, .size = {480, 160}}, a.sprites.spinVideo, Color::White());
  AddLabel(Stretched(s, "Text", out.spin->gameObject()), "SPIN", 72, Color::White());
  // Anchor and pivot are both the top right corner, so the button's corner sits 20 inside the
  // card's on each side.
  out.close = MakeButton(s, "CloseButton", card, {.anchor = kTopRight, .position = {-20, -20}, .size = {110, 110}, .pivot = {1, 1}},
                         a.play->sprites.round, kRed, "X", 60);
  return out;
}

GameObject* PrizeCard(tov::Scene& s, GameObject* card, const FrontEndAssets& a) {
  GameObject* reward = Element(s, "SpinReward", card, {.position = {0, 40}, .size = {900, 1000}});
  AddImage(reward, a.play->sprites.panel, kPaper);
  // The pictures have their own active flags, so switching this panel on does not by itself show a
  // prize.
  reward->SetActive(false);
  return reward;
}

// Adds the title, then the button, as two children of the panel. Pictures are numbered by child
// position, so they start at 2 when this runs before them and at 0 when it runs after; another
// child here would shift the first case.
tov::Button* AddClaim(tov::Scene& s, GameObject* reward, const FrontEndAssets& a) {
  Label(s, "Title", reward, {.position = {0, 390}, .size = {800, 120}}, "YOU WON!", 96, kOrange);
  return MakeButton(s, "ClaimButton", reward, {.position = {0, -360}, .size = {520, 160}}, a.play->sprites.button, kGreen, "CLAIM", 72);
}

// Takes the base type, so both wheels can pass through here; their magnet and extra time labels
// are left to the callers.
void WireWheel(LuckyWheel& wheel, GameObject* cover, GameObject* card, const WheelButtons& buttons, GameObject* reward,
               const FrontEndAssets& a) {
  wheel.luckyBG = cover;
  wheel.luckySpin = card;
  wheel.spinBtn = buttons.spin->gameObject();
  // A spin under way (its video or its turn) holds both: no second spin, no leaving it.
  buttons.spin->lock = wheel.spinLock;
  buttons.close->lock = wheel.spinLock;
  wheel.mfreeSpin_img = a.sprites.spinFree;
  wheel.mADSpin_img = a.sprites.spinVideo;
  wheel.spinReward = reward;
}

const SpritePtr& PrizeIcon(const FrontEndAssets& a, const StockPrize& prize) {
  return prize.booster ? a.play->sprites.BoosterIcon(*prize.booster) : a.play->sprites.coin;
}

std::string PrizeText(const StockPrize& prize) {
  return std::to_string(prize.amount) + " " + (prize.booster ? BoosterOf(*prize.booster).title : "COINS");
}

// The + binds tighter than the ?:, so only coin prizes carry their amount: 1000 coins give
// "Coins1000", while a booster gives its tag whatever the amount.
std::string PrizeName(const StockPrize& prize) {
  return prize.booster ? BoosterOf(*prize.booster).tag : "Coins" + std::to_string(prize.amount);
}

}  // namespace scenes::home
