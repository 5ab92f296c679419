#pragma once
// The full-screen video surface of the stand-in ad networks: at most one video at a time,
// playing on real time while the engine holds the application (Engine::SetHeld "ad"), as a
// phone holds an app behind a full-screen ad. What the video looks like is the game's: a
// presenter draws each frame of it and offers the viewer a close button (Close).
//
// Main thread only. The video ends by itself when its time is up (watched to the end), or
// early when the viewer closes it; either way the presenter hears of it first, then the
// hold is released, then the network's end callback runs.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tov {

/// One video as the network serves it.
struct AdVideo {
  /// "primary" or "secondary": which network shows it.
  std::string network;
  double seconds = 5.0;
  /// Which of the game's promotions it shows; it counts up with every video served.
  uint32_t creative = 0;
  /// A scripted viewer (headless runs) closes the video after this many seconds.
  std::optional<double> closeAfter{};
};

class AdScreen;

/// Draws the videos (the game's video card). Every call is on the main thread.
class AdScreenPresenter {
 public:
  virtual ~AdScreenPresenter() = default;
  virtual void OnAdVideoStart(const AdScreen& screen) = 0;
  /// Once per held frame while the video plays, after its clock moved.
  virtual void OnAdVideoFrame(const AdScreen& screen) = 0;
  virtual void OnAdVideoEnd(const AdScreen& screen, bool watchedToEnd) = 0;
};

class AdScreen {
 public:
  using EndFn = std::function<void(bool watchedToEnd)>;
  /// How the screen holds the application while a video is on it.
  using HoldFn = std::function<void(bool held)>;

  bool showing() const { return playing_; }
  /// The video on screen (or the last one).
  const AdVideo& video() const { return video_; }
  double elapsed() const { return elapsed_; }
  double remaining() const;
  /// 0 at the start, 1 at the end.
  float progress() const;

  /// The viewer's close button: the video ends now, not watched to the end. Nothing
  /// happens when no video is on screen.
  void Close();

  /// The presenter that draws the videos; null for none (the video still plays, unseen).
  void SetPresenter(AdScreenPresenter* presenter) { presenter_ = presenter; }
  AdScreenPresenter* presenter() const { return presenter_; }
  void SetHold(HoldFn hold) { hold_ = std::move(hold); }

  // --- for the networks ---
  /// Puts `video` on screen and holds the application; `onEnd` runs when it ends. False,
  /// and nothing happens, while another video is on screen.
  bool Play(AdVideo video, EndFn onEnd);
  /// Moves the video's clock on (the engine's held frames call this).
  void Advance(double realSeconds);

 private:
  void End(bool watchedToEnd);

  AdVideo video_;
  double elapsed_ = 0;
  bool playing_ = false;
  EndFn onEnd_;
  HoldFn hold_;
  AdScreenPresenter* presenter_ = nullptr;
};

}  // namespace tov
