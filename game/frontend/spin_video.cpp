#include "game/frontend/spin_video.h"

#include "game/ads/ads_handler.h"
#include "game/frontend/spinner.h"
#include "game/frontend/spinner1.h"
#include "game/progress/game_data.h"

namespace {
SpinWheel gPending = SpinWheel::None;
}  // namespace

void RequestSpinVideo(SpinWheel wheel, const tov::ActionLockPtr& spin) {
  // A refused request must not send the spin of the video under way to another wheel.
  const SpinWheel before = gPending;
  gPending = wheel;
  if (!RequestRewardVideo("Spin", spin)) gPending = before;
}

SpinWheel PendingSpinWheel() { return gPending; }

// A grant does not clear the request, and None takes the same path as Daily.
bool GrantSpinReward() {
  if (gPending == SpinWheel::Prize) {
    if (!Spinner1::instance) return false;
    Spinner1::instance->WatchVideoSpinReward();
    return true;
  }
  if (!Spinner::instance) return false;
  Spinner::instance->WatchVideoSpinReward();
  return true;
}
