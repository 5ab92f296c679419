#include "platform/host/frame_pacer.h"

#include <cstdio>

namespace tov {
namespace {

constexpr double kUnknownRefreshHz = 60.0;
// Frames this much faster than the display on average mean the swap does not wait.
constexpr double kTooFast = 0.8;

std::string Hz(double period) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f Hz", 1.0 / period);
  return text;
}

}  // namespace

FramePacer::FramePacer(double refreshHz, bool swapWaits)
    : period_(1.0 / (refreshHz > 0 ? refreshHz : kUnknownRefreshHz)), pacing_(!swapWaits) {
  if (pacing_) reason_ = "the swap interval could not be set; frames capped at " + Hz(period_);
}

double FramePacer::WaitAfterFrame(double now) {
  if (!pacing_) {
    if (watchStart_ < 0) watchStart_ = now;
    if (++watched_ < kWatchFrames) return 0;
    const double mean = (now - watchStart_) / (watched_ - 1);
    if (mean >= kTooFast * period_) {
      // The swap waits: look again later, in case the display changes.
      watchStart_ = now;
      watched_ = 1;
      return 0;
    }
    pacing_ = true;
    char text[128];
    std::snprintf(text, sizeof text, "the swap does not wait for the display (a frame every %.1f ms); frames capped at ",
                  mean * 1000.0);
    reason_ = text + Hz(period_);
  }
  // The next frame starts a period after this one was due to start, so a sleep that wakes
  // late does not push every frame after it back; after a late frame, at once, without
  // rushing the ones after it to catch up.
  const double next = frameStart_ + period_;
  if (frameStart_ < 0 || next <= now) {
    frameStart_ = now;
    return 0;
  }
  frameStart_ = next;
  return next - now;
}

}  // namespace tov
