/*
 * Fills a full-screen promotion card and animates it while the ad screen plays a video. Awake
 * registers the component as the screen's presenter; the start callback writes one promotion into
 * the widgets and runs the frame callback once, so the first picture is already complete, and the
 * end callback hides the card. Poses are computed afresh from the video's elapsed time and the
 * headline's saved resting position, so no animation state carries over between frames.
 */
#include "game/ads/ad_video_card.h"

#include <cmath>
#include <numbers>

#include "game/progress/game_data.h"
#include "platform/ads/ads_module.h"
#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/input/input.h"

namespace {

constexpr float kSlideInSeconds = 0.4f;
constexpr float kSlideInDistance = 260.0f;
constexpr float kPulsePerSecond = 1.2f;
constexpr float kHaloDegreesPerSecond = 40.0f;

// A sine from -1 to 1 with `perSecond` full cycles a second: at 0.5 per second, t = 0.5 gives
// sin(pi/2) = 1.
float Wave(double t, float perSecond) { return std::sin(static_cast<float>(t) * 2.0f * std::numbers::pi_v<float> * perSecond); }

}  // namespace

void AdVideoCard::Awake() {
  tov::Ads::Screen().SetPresenter(this);
  // Read before any frame moves the headline: frames set this position plus a lift, so a value
  // taken mid-slide would shift its resting place.
  if (headline) headlineHome_ = headline->gameObject()->localPosition();
  if (card) card->SetActive(false);
}

void AdVideoCard::OnDestroy() {
  // The engine may already be gone at shutdown, and another presenter may have registered since;
  // only this card's own registration is withdrawn.
  if (tov::Engine::HasCurrent() && tov::Ads::Screen().presenter() == this) tov::Ads::Screen().SetPresenter(nullptr);
}

void AdVideoCard::OnClickClose() { tov::Ads::Screen().Close(); }

std::string AdVideoCard::CountdownText(double remaining) {
  if (remaining <= 0) return "Reward earned";
  // 2.2 s shows 3. The tiny subtraction keeps rounding noise such as 3.0000000001 from showing 4.
  return "Reward in " + std::to_string(static_cast<int>(std::ceil(remaining - 1e-9)));
}

std::string AdVideoCard::WithLevel(std::string text, int level) {
  const std::string key = "{level}";
  // The search resumes where the number was inserted; digits cannot contain the key, so the loop
  // ends.
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at))
    text.replace(at, key.size(), std::to_string(level));
  return text;
}

void AdVideoCard::OnAdVideoStart(const tov::AdScreen& screen) {
  if (!promotions.empty()) {
    // Wraps round the list: with 3 promotions, creative 4 shows index 1. The emptiness test above
    // also prevents a modulo by zero.
    const Promotion& p = promotions[screen.video().creative % promotions.size()];
    const int level = GameData::GetLevel() + 1;
    if (art) art->sprite = p.art;
    if (headline) headline->text = WithLevel(p.headline, level);
    if (tagline) tagline->text = WithLevel(p.tagline, level);
    if (backdrop) backdrop->color = p.background;
  }
  if (card) card->SetActive(true);
  OnAdVideoFrame(screen);
}

void AdVideoCard::OnAdVideoFrame(const tov::AdScreen& screen) {
  // Escape, and a phone's back key, close the video as its close button does.
  if (tov::Input::GetKeyDown(tov::Key::Escape)) {
    OnClickClose();
    return;
  }
  const double t = screen.elapsed();
  if (countdown) countdown->text = CountdownText(screen.remaining());
  if (progressFill) progressFill->SetFillAmount(screen.progress());
  if (art) {
    const float pulse = 1.0f + 0.08f * Wave(t, kPulsePerSecond);
    art->gameObject()->SetLocalScale({pulse, pulse, 1});
    art->gameObject()->SetLocalEulerAngles({0, 0, 8.0f * Wave(t, 0.5f)});
  }
  // Wrapped in double before narrowing to float: at t = 10 the 400 degrees become 40.
  if (halo) halo->SetLocalEulerAngles({0, 0, static_cast<float>(std::fmod(t * kHaloDegreesPerSecond, 360.0))});
  if (headline) {
    // Drops in from above with an ease-out, then stays.
    const float p = std::min(1.0f, static_cast<float>(t) / kSlideInSeconds);
    // Quadratic ease-out: at 0.1 s p is 0.25 and the lift 260 * 0.5625 = 146.25; from 0.4 s on it
    // is 0.
    const float lift = kSlideInDistance * (1.0f - p) * (1.0f - p);
    headline->gameObject()->SetLocalPosition(headlineHome_ + tov::Vec3{0, lift, 0});
  }
}

void AdVideoCard::OnAdVideoEnd(const tov::AdScreen&, bool) {
  if (card) card->SetActive(false);
}

void AdVideoCard::Reflect(tov::Reflector& r) {
  r.Field("card", card);
  r.Field("headline", headline);
  r.Field("tagline", tagline);
  r.Field("countdown", countdown);
  r.Field("progressFill", progressFill);
  r.Field("closeButton", closeButton);
  r.Bind("OnClickClose", this, &AdVideoCard::OnClickClose);
}
