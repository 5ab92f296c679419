#pragma once
// The stand-in ad networks of the desktop and headless hosts: both SDKs (rewarded_ads.h,
// placement_ads.h) for real, over our own videos. Each network works on its own thread
// (NetworkThread): a load completes there after a delay and may find no video (fill rate),
// every notification and result is delivered there, never on the caller's. A video plays
// on the AdScreen, which holds the application while it is up; the game draws it.
//
// In the window the networks run on the wall clock with the settings of content/config.json;
// headless they run on a stepped clock that the engine moves at the end of every frame
// (AdsModule), so a load asked for in one frame reports in the next and runs repeat exactly.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_screen.h"
#include "platform/ads/network_thread.h"
#include "platform/ads/placement_ads.h"
#include "platform/ads/rewarded_ads.h"

namespace tov {

struct StandInPrimarySettings {
  /// Share of loads that find a video, 0 to 1.
  double fillRate = 1.0;
  /// A load reports this long after it was asked for.
  double loadSeconds = 0.5;
  /// Share of shows that fail, 0 to 1.
  double showFailRate = 0.0;
  /// Scripted viewer: closes every video halfway through (headless runs; the window's
  /// viewer has the close button).
  bool viewerCloses = false;
};

struct StandInSecondarySettings {
  /// Share of placement loads that find a video, 0 to 1.
  double fillRate = 1.0;
  /// A placement is ready this long after initialisation and after each show.
  double readySeconds = 0.5;
  double showFailRate = 0.0;
  /// Scripted viewer: skips every video halfway through.
  bool viewerSkips = false;
};

struct StandInSettings {
  StandInPrimarySettings primary;
  StandInSecondarySettings secondary;
  /// Length of every video.
  double videoSeconds = 5.0;
  /// How long after a video leaves the screen its network tells how it ended (the reward,
  /// the close, the result); kNever: it never does, as a network that lost its callbacks.
  double reportSeconds = 0.0;
  static constexpr double kNever = -1.0;

  /// Headless runs: every load fills on the next frame, placements are ready on the next
  /// frame, every video is watched to the end in 1 s.
  static StandInSettings Headless();
  /// No load fills and no placement is ever ready (`--ads nofill`).
  StandInSettings NoFill() const;
  /// Every show fails (`--ads fail`).
  StandInSettings FailingShows() const;
  /// Videos play, and no network ever tells how one ended (`--ads silent`).
  StandInSettings Silent() const;
};

/// One thing that happened on a stand-in network, in the order it happened.
struct AdsEvent {
  std::string network;  ///< "primary" or "secondary"
  /// "load", "loaded", "failedToLoad", "show", "opening", "failedToShow", "earnedReward",
  /// "closed" (primary); "initialize", "show", "result" (secondary).
  std::string event;
  std::string unit;       ///< the ad unit id of a primary load
  std::string placement;  ///< the placement of a secondary show
  std::optional<int> result{};     ///< a secondary show's result, 0 to 2
  std::optional<bool> testMode{};  ///< a secondary initialisation's test mode
  std::string error{};             ///< why a load or show failed
};

class StandInAds : public std::enable_shared_from_this<StandInAds> {
 public:
  struct Options {
    NetworkThread::Clock clock = NetworkThread::Clock::Stepped;
    StandInSettings settings = StandInSettings::Headless();
    /// Seeds the fill and failure draws.
    uint64_t seed = 1;
    /// Keeps an AdsEvent record (headless runs read it; the window keeps none).
    bool record = true;
    /// Each network on a thread of its own; with none (a browser page) their work runs at
    /// the end of each frame. AdsModule::UseStandIns gives its engine's.
    Threads threads = Threads::Own;
  };

  /// `screen` must outlive this object.
  static std::shared_ptr<StandInAds> Create(const Options& options, AdScreen& screen);
  /// Shuts down.
  ~StandInAds();
  StandInAds(const StandInAds&) = delete;
  StandInAds& operator=(const StandInAds&) = delete;

  std::shared_ptr<PrimaryAdsSdk> primary() const { return primary_; }
  std::shared_ptr<SecondaryAdsSdk> secondary() const { return secondary_; }

  StandInSettings settings() const;
  /// From now on; a video already loaded stays loaded.
  void SetSettings(const StandInSettings& settings);
  /// Makes the secondary placement ready (or not) at once, once initialised.
  void SetSecondaryReady(bool ready);
  /// Whether the primary video created last has loaded and not been shown.
  bool primaryLoaded() const;
  /// The record since the last call, oldest first.
  std::vector<AdsEvent> DrainEvents();
  /// What the game set up: the primary's request configuration (none before it was set),
  /// its pause-on-full-screen option, the secondary's test mode (none before initialisation).
  std::optional<RequestConfiguration> requestConfiguration() const;
  bool pausesOnBackground() const;
  std::optional<bool> secondaryTestMode() const;

  /// Stepped clock: moves both networks on to `now` and returns once everything due has
  /// been delivered. Main thread.
  void AdvanceTo(double now);
  /// Stops both threads; nothing is delivered after it returns. Not from a network thread.
  void Shutdown();

  // --- internal, for the two SDK objects ---
  struct State;
  class Primary;
  class Secondary;
  class Video;

 private:
  StandInAds(const Options& options, AdScreen& screen);
  /// Runs `job` on a network's thread; nothing once shut down.
  void PostPrimary(double seconds, std::function<void()> job);
  void PostSecondary(double seconds, std::function<void()> job);
  /// Loads the secondary placement `seconds` from now (a fill draw decides it).
  void LoadPlacement(double seconds);
  static std::shared_ptr<SecondaryAdsSdk> MakeSecondary(std::weak_ptr<StandInAds> owner, std::shared_ptr<State> state);

  AdScreen& screen_;
  std::shared_ptr<State> state_;
  std::unique_ptr<NetworkThread> primaryThread_, secondaryThread_;
  std::shared_ptr<PrimaryAdsSdk> primary_;
  std::shared_ptr<SecondaryAdsSdk> secondary_;
};

}  // namespace tov
