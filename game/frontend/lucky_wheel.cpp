/*
 * Offers the lucky wheel on the first visit of a day and slides it in and out. Start compares
 * today's date with the stored one and, when they differ, gives the button its free-spin sprite
 * and opens the wheel. That sprite doubles as the mode: InVideoMode reads back what SetSpinSprite
 * assigned, so changing the picture changes the answer.
 */
#include "game/frontend/lucky_wheel.h"

#include "game/progress/game_data.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/tween/tween.h"

namespace {

constexpr float kSlideSeconds = 1.0f;

std::string SpriteName(const std::shared_ptr<tov::Sprite>& s) { return s ? s->name : std::string(); }

}  // namespace

void LuckyWheel::Start() {
  day = tov::Clock::Today();
  // The empty stamp of a fresh install never equals a date.
  if (day == GameData::GetDate()) return;
  // Stored when offered, not when spun: leaving without a spin uses the day's offer.
  GameData::SetDate(day);
  tov::Log::Write("lucky Spin");
  // Set before the slide, so the wheel comes in already showing the free spin.
  SetSpinSprite(mfreeSpin_img);
  OpenLuckySpin();
}

void LuckyWheel::OpenLuckySpin() {
  if (luckyBG) luckyBG->SetActive(true);
  tov::Tween::MoveLocalTo(luckySpin.get(), kShown, {.duration = kSlideSeconds, .ease = tov::Ease::Spring});
}

void LuckyWheel::SlideOut() {
  // The background goes at once, while the wheel takes 1 s to leave.
  if (luckyBG) luckyBG->SetActive(false);
  tov::Tween::MoveLocalTo(luckySpin.get(), kHidden, {.duration = kSlideSeconds, .ease = tov::Ease::Spring});
}

bool LuckyWheel::InVideoMode() const {
  auto* image = spinBtn ? spinBtn->GetComponent<tov::Image>() : nullptr;
  // Compares sprite pointers, not names. Testing mADSpin_img first keeps two null sprites from
  // matching and passing for video mode.
  return image && mADSpin_img && image->sprite == mADSpin_img;
}

void LuckyWheel::SetSpinSprite(const std::shared_ptr<tov::Sprite>& sprite) {
  if (auto* image = spinBtn ? spinBtn->GetComponent<tov::Image>() : nullptr) image->sprite = sprite;
}

void LuckyWheel::ReflectWheel(tov::Reflector& r) {
  r.Field("magnetText", magnetText);
  r.Field("extraTime", extraTime);
  r.Field("luckyBG", luckyBG);
  r.Field("luckySpin", luckySpin);
  r.Field("spinBtn", spinBtn);
  r.Field("mfreeSpin_img", SpriteName(mfreeSpin_img));
  r.Field("mADSpin_img", SpriteName(mADSpin_img));
  r.Field("day", day);
  r.Field("spinReward", spinReward);
}
