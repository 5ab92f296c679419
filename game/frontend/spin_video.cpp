#include "game/frontend/spin_video.h"

#include "game/ads/ads_handler.h"
#include "game/frontend/spinner.h"
#include "game/frontend/spinner1.h"
#include "game/progress/game_data.h"

namespace {
SpinWheel gPending = SpinWheel::None;
}  // namespace

void RequestSpinVideo(SpinWheel wheel, const tov::ActionLockPtr& spin) {
  gPending = wheel;
  RequestRewardVideo("Spin", spin);
}

SpinWheel PendingSpinWheel() { return gPending; }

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
