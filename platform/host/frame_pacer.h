#pragma once
// Keeps a frame loop from drawing faster than the display shows. With the swap interval set
// the swap waits for the display and nothing more is needed; but a virtual display (Xvfb)
// accepts the interval and waits for nothing, and some drivers refuse it. Then the pacer
// waits out the rest of each frame's period itself. Plain arithmetic on a steady clock's
// seconds, so it is tested without a window.
//
//   FramePacer pacer(refreshHz, swapIntervalSet);
//   for (;;) { Frame(); Sleep(pacer.WaitAfterFrame(Now())); }
#include <string>

namespace tov {

class FramePacer {
 public:
  /// Frames this many to watch before deciding whether the swap waits.
  static constexpr int kWatchFrames = 30;

  /// `refreshHz`: the display's rate, 0 when unknown (60 is used). `swapWaits`: the swap
  /// interval was set, so the swap should wait for the display.
  FramePacer(double refreshHz, bool swapWaits);

  /// Called once a frame has been shown at `now` (seconds): how long to wait before the
  /// next frame starts; 0 while the swap does the waiting.
  double WaitAfterFrame(double now);

  /// True once the pacer does the waiting (from the start without a swap interval, else
  /// once frames came faster than the display's rate).
  bool pacing() const { return pacing_; }
  double period() const { return period_; }
  /// Why the pacer took over, for one log line; empty until it did.
  const std::string& reason() const { return reason_; }

 private:
  double period_;
  bool pacing_;
  std::string reason_;
  double frameStart_ = -1;  // when the frame now running was due to start
  double watchStart_ = -1;
  int watched_ = 0;
};

}  // namespace tov
