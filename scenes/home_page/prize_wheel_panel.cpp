// The four-prize wheel's card, opened from the home screen. Its quarters are printed where
// its landing table pays them, and its panel shows the magnet and extra time counts.
#include <string>

#include "game/frontend/spin_controls.h"
#include "game/progress/game_data.h"
#include "scenes/shared/palette.h"
#include "scenes/shared/ui_kit.h"
#include "scenes/home_page/home_ui.h"
#include "scenes/home_page/wheel_parts.h"

namespace scenes::home {
namespace {

using tov::Color;
using tov::GameObject;
using namespace ui;
using namespace palette;

tov::Text* CountChip(tov::Scene& s, GameObject* card, const char* name, float x, const SpritePtr& icon, const GameSprites& sp,
                     int stock) {
  GameObject* chip = Element(s, name, card, {.position = {x, -670}, .size = {260, 90}});
  AddImage(chip, sp.pill, kNight);
  AddDecoration(Element(s, "Icon", chip, {.anchor = {0, 0.5f}, .position = {10, 0}, .size = {100, 100}}), icon, Color::White());
  return Label(s, "Count", chip, {.position = {30, 0}, .size = {160, 80}}, Spinner1::CountText(stock), 52, Color::White());
}

}  // namespace

Spinner1& BuildPrizeWheel(tov::Scene& s, GameObject* canvas, const FrontEndAssets& a, HomePage& home) {
  GameObject* cover = WheelCover(s, canvas, "PrizeWheelBG", a);
  GameObject* card = WheelCard(s, canvas, "PrizeWheel", a, "PRIZE WHEEL", Spinner1::kHidden);
  GameObject* disc = WheelDisc(s, card, a, a.sprites.wheel4, 4, 45);
  auto* wheel = disc->AddComponent<Spinner1>();
  // A landing at `angle` brings the quarter printed at 90 - angle under the pointer.
  for (const WheelLanding& q : Spinner1::Landings()) SegmentMark(s, disc, static_cast<float>(90 - q.angle), PrizeIcon(a, q.prize), "");
  WheelPointer(s, card, a);

  // The spin button a little higher than the daily wheel's: its line and the two counts
  // fit under it.
  WheelButtons buttons = AddWheelButtons(s, card, a, -445);
  OnClick(buttons.spin, home, wheel, &Spinner1::SpinClick, "SpinClick");
  OnClick(buttons.close, home, wheel, &Spinner1::CloseLuckySpin, "CloseLuckySpin");

  // Children 0 to 3 are the prize pictures; the title and the claim button come after.
  GameObject* reward = PrizeCard(s, card, a);
  for (const WheelLanding& q : Spinner1::Landings())
    PrizePicture(s, reward, PrizeName(q.prize).c_str(), a, PrizeIcon(a, q.prize), PrizeText(q.prize));
  OnClick(AddClaim(s, reward, a), home, wheel, &Spinner1::OnclickClaim, "OnclickClaim");

  WireWheel(*wheel, cover, card, buttons, reward, a);
  const GameSprites& sp = a.play->sprites;
  wheel->magnetText = CountChip(s, card, "MagnetCount", -160, sp.BoosterIcon(Booster::Magnet), sp, GameData::GetMagnets());
  wheel->extraTime = CountChip(s, card, "ExtraTimeCount", 160, sp.BoosterIcon(Booster::ExtraTime), sp, GameData::GetExtraTime());

  auto* controls = card->AddComponent<Spin1Controls>();
  controls->spinner = wheel;
  controls->spinBtn = buttons.spin;
  controls->closeBtn = buttons.close->gameObject();
  controls->caption = {WheelCaption(s, card, -580), kFreeLine, "Watch a video to spin"};
  return *wheel;
}

}  // namespace scenes::home
