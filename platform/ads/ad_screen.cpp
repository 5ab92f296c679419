/*
 * Plays one video at a time by adding up the real seconds given to Advance. Time running out and
 * an early close both finish in End.
 */
#include "platform/ads/ad_screen.h"

#include <algorithm>

namespace tov {

double AdScreen::remaining() const { return std::max(0.0, video_.seconds - elapsed_); }

float AdScreen::progress() const {
  if (video_.seconds <= 0) return 1.0f;
  return static_cast<float>(std::clamp(elapsed_ / video_.seconds, 0.0, 1.0));
}

bool AdScreen::Play(AdVideo video, EndFn onEnd) {
  if (playing_) return false;
  video_ = std::move(video);
  elapsed_ = 0;
  playing_ = true;
  onEnd_ = std::move(onEnd);
  if (hold_) hold_(true);
  if (presenter_) presenter_->OnAdVideoStart(*this);
  return true;
}

void AdScreen::Advance(double realSeconds) {
  if (!playing_) return;
  elapsed_ = std::min(video_.seconds, elapsed_ + std::max(0.0, realSeconds));
  // A step that reaches the full length wins over closeAfter: with 5 seconds and closeAfter 2, one
  // Advance of 6 counts as watched.
  if (video_.closeAfter && elapsed_ >= *video_.closeAfter && elapsed_ < video_.seconds) {
    End(false);
    return;
  }
  if (presenter_) presenter_->OnAdVideoFrame(*this);
  // The presenter may have closed it (a key press).
  if (playing_ && elapsed_ >= video_.seconds) End(true);
}

void AdScreen::Close() {
  if (playing_) End(false);
}

void AdScreen::End(bool watchedToEnd) {
  playing_ = false;
  // Moved out, with playing_ already false, so that onEnd can call Play without its new callback
  // being wiped.
  EndFn onEnd = std::move(onEnd_);
  onEnd_ = nullptr;
  if (presenter_) presenter_->OnAdVideoEnd(*this, watchedToEnd);
  if (hold_) hold_(false);
  if (onEnd) onEnd(watchedToEnd);
}

}  // namespace tov
