// The daily lucky spin: a dark cover and the six-segment wheel's card, which slides down
// into place. The wheel's segments are printed in the order of its prize table, so each
// icon sits where the wheel pays it.
#include <algorithm>
#include <string>
#include <vector>

#include "game/frontend/spin_controls.h"
#include "scenes/shared/palette.h"
#include "scenes/shared/ui_kit.h"
#include "scenes/home_page/home_ui.h"
#include "scenes/home_page/wheel_parts.h"

namespace scenes::home {
namespace {

using tov::GameObject;
using namespace ui;
using namespace palette;

constexpr float kSpinY = -480;

// Children 0 and 1 are the panel's own (title, claim button); 2 to 7 the prize pictures in
// the order the wheel numbers them.
GameObject* PrizePanel(tov::Scene& s, GameObject* card, const FrontEndAssets& a, HomePage& home, Spinner& wheel) {
  GameObject* reward = PrizeCard(s, card, a);
  OnClick(AddClaim(s, reward, a), home, &wheel, &Spinner::OnclickClaim, "OnclickClaim");
  std::vector<SpinSegment> byPicture = Spinner::Segments();
  std::sort(byPicture.begin(), byPicture.end(), [](const SpinSegment& x, const SpinSegment& y) { return x.picture < y.picture; });
  for (const SpinSegment& seg : byPicture)
    PrizePicture(s, reward, PrizeName(seg.prize).c_str(), a, PrizeIcon(a, seg.prize), PrizeText(seg.prize));
  return reward;
}

}  // namespace

Spinner& BuildLuckySpin(tov::Scene& s, GameObject* canvas, const FrontEndAssets& a, HomePage& home, const BoosterCounts& counts) {
  GameObject* cover = WheelCover(s, canvas, "LuckyBG", a);
  GameObject* card = WheelCard(s, canvas, "LuckySpin", a, "LUCKY SPIN", Spinner::kHidden);
  GameObject* disc = WheelDisc(s, card, a, a.sprites.wheel6, 6, 0);
  auto* wheel = disc->AddComponent<Spinner>();
  // A segment snapped to angle z lies under the pointer (90°) when the wheel is at z, so
  // it is printed at 90 - z on the disc.
  for (const SpinSegment& seg : Spinner::Segments())
    SegmentMark(s, disc, 90 - seg.snap, PrizeIcon(a, seg.prize), seg.prize.booster ? "" : std::to_string(seg.prize.amount));
  WheelPointer(s, card, a);

  WheelButtons buttons = AddWheelButtons(s, card, a, kSpinY);
  OnClick(buttons.spin, home, wheel, &Spinner::StarSpin, "StarSpin");
  OnClick(buttons.close, home, wheel, &Spinner::CloseLuckySpin, "CloseLuckySpin");
  tov::Button* stop = MakeButton(s, "StopButton", card, {.position = {0, kSpinY}, .size = {480, 160}}, a.play->sprites.button, kRed,
                                 "STOP", 72);
  OnClick(stop, home, wheel, &Spinner::StopSpin, "StopSpin");
  stop->gameObject()->SetActive(false);

  WireWheel(*wheel, cover, card, buttons, PrizePanel(s, card, a, home, *wheel), a);
  wheel->magnetText = counts.magnet;
  wheel->extraTime = counts.extraTime;

  auto* controls = card->AddComponent<SpinControls>();
  controls->spinner = wheel;
  controls->stopBtn = stop->gameObject();
  controls->closeBtn = buttons.close->gameObject();
  controls->caption = {WheelCaption(s, card, -640), kFreeLine, "Watch a video for another spin"};
  return *wheel;
}

}  // namespace scenes::home
