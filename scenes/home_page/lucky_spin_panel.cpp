// The daily lucky spin: a dark cover and the six-segment wheel's card, which slides down
// into place. The wheel's segments are printed in the order of its prize table, so each
// icon sits where the wheel pays it.
#include <string>

#include "game/frontend/spin_controls.h"
#include "scenes/game_play/play_ui.h"
#include "scenes/game_play/ui_kit.h"
#include "scenes/home_page/home_ui.h"
#include "scenes/home_page/wheel_parts.h"

namespace scenes::home {
namespace {

using tov::Color;
using tov::GameObject;
using namespace ui;
using namespace palette;

// Children 0 and 1 are the panel's own (title, claim button); 2 to 7 the prize pictures in
// the order the wheel numbers them.
GameObject* PrizePanel(tov::Scene& s, GameObject* card, const FrontEndAssets& a, HomePage& home, Spinner& wheel) {
  const GameSprites& sp = a.play->sprites;
  GameObject* reward = Element(s, "SpinReward", card, {.position = {0, 40}, .size = {900, 1000}});
  AddImage(reward, sp.panel, kPaper);
  Label(s, "Title", reward, {.position = {0, 390}, .size = {800, 120}}, "YOU WON!", 96, kOrange);
  tov::Button* claim = MakeButton(s, "ClaimButton", reward, {.position = {0, -360}, .size = {520, 160}}, sp.button, kGreen, "CLAIM", 72);
  OnClick(claim, home, &wheel, &Spinner::OnclickClaim, "OnclickClaim");
  const struct {
    const char* name;
    SpinPrizeKind kind;
    int amount;
  } pictures[] = {{"Magnet", SpinPrizeKind::Magnet, 1},       {"Hint", SpinPrizeKind::Hint, 1},
                  {"Freeze", SpinPrizeKind::Freeze, 1},       {"ExtraTime", SpinPrizeKind::ExtraTime, 1},
                  {"Coins500", SpinPrizeKind::Coins, 500},    {"Coins1000", SpinPrizeKind::Coins, 1000}};
  for (const auto& p : pictures) PrizePicture(s, reward, p.name, a, PrizeIcon(a, p.kind), PrizeText(p.kind, p.amount));
  reward->SetActive(false);
  return reward;
}

}  // namespace

Spinner& BuildLuckySpin(tov::Scene& s, GameObject* canvas, const FrontEndAssets& a, HomePage& home, const BoosterCounts& counts) {
  const GameSprites& sp = a.play->sprites;
  GameObject* cover = Stretched(s, "LuckyBG", canvas);
  AddImage(cover, sp.dim, {0, 0, 0.05f, 0.72f});
  cover->SetActive(false);

  GameObject* card = WheelCard(s, canvas, "LuckySpin", a, "LUCKY SPIN", "One free spin every day", Spinner::kHidden);
  GameObject* disc = WheelDisc(s, card, a, a.sprites.wheel6, 6, 0);
  auto* wheel = disc->AddComponent<Spinner>();
  // A segment snapped to angle z lies under the pointer (90°) when the wheel is at z, so
  // it is printed at 90 - z on the disc.
  for (const SpinSegment& seg : Spinner::Segments())
    SegmentMark(s, disc, 90 - seg.snap, PrizeIcon(a, seg.kind), seg.kind == SpinPrizeKind::Coins ? std::to_string(seg.amount) : "");
  WheelPointer(s, card, a);

  tov::Button* spin = MakeButton(s, "SpinButton", card, {.position = {0, -480}, .size = {480, 160}}, a.sprites.spinVideo, Color::White());
  AddLabel(Stretched(s, "Text", spin->gameObject()), "SPIN", 72, Color::White());
  OnClick(spin, home, wheel, &Spinner::StarSpin, "StarSpin");
  tov::Button* stop = MakeButton(s, "StopButton", card, {.position = {0, -480}, .size = {480, 160}}, sp.button, kRed, "STOP", 72);
  OnClick(stop, home, wheel, &Spinner::StopSpin, "StopSpin");
  stop->gameObject()->SetActive(false);
  tov::Button* close = MakeButton(s, "CloseButton", card, {.anchor = kTopRight, .position = {-20, -20}, .size = {110, 110}, .pivot = {1, 1}},
                                  sp.round, kRed, "X", 60);
  OnClick(close, home, wheel, &Spinner::CloseLuckySpin, "CloseLuckySpin");

  wheel->magnetText = counts.magnet;
  wheel->extraTime = counts.extraTime;
  wheel->luckyBG = cover;
  wheel->luckySpin = card;
  wheel->spinBtn = spin->gameObject();
  wheel->mfreeSpin_img = a.sprites.spinFree;
  wheel->mADSpin_img = a.sprites.spinVideo;
  wheel->spinReward = PrizePanel(s, card, a, home, *wheel);

  auto* controls = card->AddComponent<SpinControls>();
  controls->spinner = wheel;
  controls->stopBtn = stop->gameObject();
  controls->closeBtn = close->gameObject();
  return *wheel;
}

}  // namespace scenes::home
