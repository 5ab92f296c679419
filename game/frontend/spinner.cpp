/*
 * Turns the wheel disc through a small state machine and pays the segment it stops on. StarSpin
 * takes spinLock and either starts the disc at once or asks for a video, after which
 * WatchVideoSpinReward starts it. StopSpin begins the coast that Update runs down; Stopped then
 * snaps the disc and schedules SpinReward, which pays and releases the lock. OnclickClaim hides
 * the prize panel and brings the spin button back.
 */
#include "game/frontend/spinner.h"

#include "game/frontend/home_page.h"
#include "game/frontend/spin_video.h"
#include "game/frontend/wheel_angle.h"
#include "game/progress/game_data.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/tween/tween.h"

tov::Ref<Spinner> Spinner::instance;

namespace {

constexpr float kFullSpeed = 3.0f;
constexpr float kDegreesPerSecond = 90.0f;
// Per frame, not per second: the coast depends on the frame rate.
constexpr float kSlowDownPerFrame = 0.005f;
constexpr float kGrantDelay = 0.8f;
constexpr size_t kFirstPicture = 2, kPictureCount = 6;

struct Prize {
  SpinSegment segment;
  const char* stopLabel;
  const char* grantLabel;
};

// In the order the wheel tests them; the artwork prints the segments in this order too.
const Prize kPrizes[] = {
    {{60, {std::nullopt, 1000}, 7}, "1000 coins", "1000 coins"},
    {{120, {Booster::Hint, 1}, 3}, "hind", "Hind"},
    {{180, {Booster::Freeze, 1}, 4}, "freeze", "freeze"},
    {{240, {std::nullopt, 500}, 6}, "500 coins", "500 coins"},
    {{300, {Booster::Magnet, 1}, 2}, "magnet", "magnet"},
    {{360, {Booster::ExtraTime, 1}, 5}, "extratime", "extraTime"},
};

// The segment of an angle in [0, 360): 30 and 90 both belong to the first.
const Prize& PrizeAt(float z) {
  if (z >= 30 && z <= 90) return kPrizes[0];
  if (z > 90 && z <= 150) return kPrizes[1];
  if (z > 150 && z <= 210) return kPrizes[2];
  if (z > 210 && z <= 270) return kPrizes[3];
  if (z > 270 && z <= 330) return kPrizes[4];
  // The last segment spans the wrap: 345 and 10 both end up here, as does its snap of 360, which
  // WheelAngle reads as 0.
  return kPrizes[5];
}

void SetActiveChild(const tov::Ref<tov::GameObject>& parent, size_t index, bool active) {
  if (parent && index < parent->childCount()) parent->GetChild(index)->SetActive(active);
}

}  // namespace

std::vector<SpinSegment> Spinner::Segments() {
  std::vector<SpinSegment> out;
  for (const Prize& p : kPrizes) out.push_back(p.segment);
  return out;
}

void Spinner::Awake() { instance = this; }

void Spinner::Update() {
  if (spin == 1) {
    Turn();
  } else if (spin == 2) {
    // Stopped sets speed to 0, which closes this branch, so later frames in state 2 do not
    // schedule a second reward.
    if (speed > 0) {
      speed -= kSlowDownPerFrame;
      if (speed < 0) Stopped();
    }
    Turn();
  }
}

void Spinner::Turn() {
  // At full speed a frame of 1/60 s turns the disc 90 × 3 / 60 = 4.5°.
  if (speed != 0) TurnWheel(*gameObject(), tov::Time::deltaTime() * kDegreesPerSecond * speed);
}

void Spinner::Stopped() {
  speed = 0;
  const Prize& prize = PrizeAt(WheelAngle(*gameObject()));
  tov::Tween::RotateTo(gameObject(), {0, 0, prize.segment.snap});
  tov::Log::Write(prize.stopLabel);
  tov::Invoke(this, &Spinner::SpinReward, kGrantDelay);
}

void Spinner::StarSpin() {
  if (!spinLock->Begin()) return;
  for (size_t i = 0; i < kPictureCount; ++i) SetActiveChild(spinReward, kFirstPicture + i, false);
  if (InVideoMode()) {
    // The spin waits for the video: the lock goes along with the request, and the disc does not
    // move yet.
    RequestSpinVideo(SpinWheel::Daily, spinLock);
    return;
  }
  spin = 1;
  speed = kFullSpeed;
}

void Spinner::WatchVideoSpinReward() {
  spin = 1;
  speed = kFullSpeed;
}

void Spinner::StopSpin() { spin = 2; }

void Spinner::SpinReward() {
  // Reads the angle afresh instead of keeping the one from Stopped. The snap stays within the
  // segment: 100 picks the hint and moves to 120, still between 90 and 150.
  const Prize& prize = PrizeAt(WheelAngle(*gameObject()));
  if (spinReward) spinReward->SetActive(true);
  prize.segment.prize.Grant("lucky spin");
  SetActiveChild(spinReward, prize.segment.picture, true);
  tov::Log::Write(prize.grantLabel);
  spinLock->End();
}

void Spinner::OnclickClaim() {
  if (InVideoMode()) CloseLuckySpin();
  if (spinReward) spinReward->SetActive(false);
  if (spinBtn) spinBtn->SetActive(true);
  SetSpinSprite(mADSpin_img);
  // The prize may have been 1000 or 500 coins, which the home page has to show.
  if (HomePage::instance) HomePage::instance->UpdateCoins();
}

void Spinner::CloseLuckySpin() {
  SlideOut();
  // State 3 matches neither branch of Update, so the disc stands still.
  spin = 3;
}

void Spinner::Reflect(tov::Reflector& r) {
  ReflectWheel(r);
  r.Field("spin", spin);
  r.Field("speed", speed);
  r.Bind("StarSpin", this, &Spinner::StarSpin);
  r.Bind("WatchVideoSpinReward", this, &Spinner::WatchVideoSpinReward);
  r.Bind("StopSpin", this, &Spinner::StopSpin);
  r.Bind("SpinReward", this, &Spinner::SpinReward);
  r.Bind("OnclickClaim", this, &Spinner::OnclickClaim);
  r.Bind("CloseLuckySpin", this, &Spinner::CloseLuckySpin);
  r.Bind<LuckyWheel>("OpenLuckySpin", this, &LuckyWheel::OpenLuckySpin);
}
