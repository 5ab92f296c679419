/*
 * Runs a spin as a coroutine and pays by the exact angle it ends on. SpinClick takes spinLock and
 * starts Spin, directly or after a video through WatchVideoSpinReward. Spin jumps the disc with
 * growing pauses, then Land grants the matching row of kLandings, refreshes the count labels and
 * releases the lock.
 */
#include "game/frontend/spinner1.h"

#include <string>

#include "game/frontend/spin_video.h"
#include "game/frontend/wheel_angle.h"
#include "game/progress/game_data.h"
#include "platform/core/random.h"
#include "platform/core/reflect.h"

tov::Ref<Spinner1> Spinner1::instance;

namespace {

constexpr size_t kPictureCount = 4;
// An odd draw is replaced by one of these, so the step count is always even.
constexpr int kEvenSteps[6] = {22, 24, 28, 28, 30, 28};

// A row's index is also the child index of its picture, so rows and pictures must be reordered
// together.
const WheelLanding kLandings[] = {
    {0, {Booster::Magnet, 1}},
    {90, {Booster::Hint, 1}},
    {180, {Booster::Freeze, 1}},
    {270, {Booster::ExtraTime, 1}},
};

}  // namespace

std::span<const WheelLanding> Spinner1::Landings() { return kLandings; }

std::string Spinner1::CountText(int stock) { return stock == 0 ? "+" : std::to_string(stock); }

void Spinner1::Awake() { instance = this; }

void Spinner1::SpinClick() {
  if (!CoroutineAllowed || !spinLock->Begin()) return;
  for (size_t i = 0; i < kPictureCount && spinReward && i < spinReward->childCount(); ++i)
    spinReward->GetChild(i)->SetActive(false);
  if (InVideoMode()) {
    RequestSpinVideo(SpinWheel::Prize, spinLock);
    return;
  }
  StartRoutine(Spin());
}

void Spinner1::WatchVideoSpinReward() { StartRoutine(Spin()); }

tov::Routine Spinner1::Spin() {
  CoroutineAllowed = false;
  randomValue = tov::Random::Range(20, 30);
  if (randomValue % 2 != 0) randomValue = kEvenSteps[tov::Random::Range(0, 6)];
  timeInterval = 0.1f;
  // With 22 steps half is 11 and late is 19: steps 0 to 11 pause 0.1 s, 12 to 19 pause 0.2 s, 20
  // and 21 pause 0.4 s, 3.6 s in all. From 0° the disc advances 22 × 135 = 2970° and ends at 90°.
  const int half = RoundHalfEven(static_cast<float>(randomValue) * 0.5f);
  const int late = RoundHalfEven(static_cast<float>(randomValue) * 0.85f);
  for (int i = 0; i < randomValue; ++i) {
    // One jump: 0° + 1° + … + 90° within the frame, 135° further on in all.
    for (int degrees = 0; degrees <= 90; ++degrees) TurnWheel(*gameObject(), static_cast<float>(degrees));
    if (i > half) timeInterval = 0.2f;
    if (i > late) timeInterval = 0.4f;
    co_await tov::Wait(timeInterval);
  }
  // From a multiple of 90° an even step count ends on one again and nothing is added here; an
  // angle off the 45° grid gets one more quarter turn.
  if (RoundHalfEven(LocalWheelAngle(*gameObject())) % 45 != 0) TurnWheel(*gameObject(), 90);
  Land();
  CoroutineAllowed = true;
}

// The angle must match a row exactly; 45, say, pays nothing, yet the counts are refreshed and the
// lock is released all the same.
void Spinner1::Land() {
  finalAngle = RoundHalfEven(WheelAngle(*gameObject()));
  for (size_t picture = 0; picture < std::size(kLandings); ++picture) {
    if (kLandings[picture].angle != finalAngle) continue;
    kLandings[picture].prize.Grant("prize wheel");
    if (spinReward) {
      spinReward->SetActive(true);
      if (picture < spinReward->childCount()) spinReward->GetChild(picture)->SetActive(true);
    }
  }
  // Comes after the grant, so the labels show the raised stock.
  RefreshCounts();
  spinLock->End();
}

void Spinner1::RefreshCounts() {
  if (magnetText) magnetText->text = CountText(GameData::GetMagnets());
  if (extraTime) extraTime->text = CountText(GameData::GetExtraTime());
}

void Spinner1::OnclickClaim() {
  if (InVideoMode()) CloseLuckySpin();
  if (spinReward) spinReward->SetActive(false);
  SetSpinSprite(mADSpin_img);
}

void Spinner1::CloseLuckySpin() { SlideOut(); }

void Spinner1::Reflect(tov::Reflector& r) {
  ReflectWheel(r);
  r.Field("randomValue", randomValue);
  r.Field("timeInterval", timeInterval);
  r.Field("finalAngle", finalAngle);
  r.Field("CoroutineAllowed", CoroutineAllowed);
  r.Bind("SpinClick", this, &Spinner1::SpinClick);
  r.Bind("WatchVideoSpinReward", this, &Spinner1::WatchVideoSpinReward);
  r.Bind("OnclickClaim", this, &Spinner1::OnclickClaim);
  r.Bind("CloseLuckySpin", this, &Spinner1::CloseLuckySpin);
  r.Bind<LuckyWheel>("OpenLuckySpin", this, &LuckyWheel::OpenLuckySpin);
}
