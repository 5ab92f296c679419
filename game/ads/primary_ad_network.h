#pragma once
// The adapter to the primary ad network: sets the SDK up, keeps one rewarded video loading
// or loaded, shows it when the facade asks, and turns "the viewer earned the reward" into
// the reward dispatch 0.8 s later (RewardAfterWatchAd). Every notification is handed to the
// main loop before it touches anything (main_thread_handoff.h).
//
// A load that finds no video is tried again after 1 s, then 2 s, 4 s … at most 60 s apart,
// until one loads; meanwhile the facade sends requests to the secondary network.
#include <memory>
#include <string>

#include "platform/ads/rewarded_ads.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

class PrimaryAdNetwork : public tov::Component {
  TOV_COMPONENT(PrimaryAdNetwork)

 public:
  static tov::Ref<PrimaryAdNetwork> instance;
  /// Loads the network's test unit instead of the game's own (a scene value).
  bool testing = false;
  /// The video the adapter owns now; every RequestAndLoadRewardedAd replaces it.
  std::shared_ptr<tov::RewardedAd> rewardedAd;

  // Configuration the scene hands over from content/config.json; never logged.
  std::string rewardedAdUnitId;
  std::string testRewardedAdUnitId;
  std::string testDeviceId;

  static constexpr float kRewardDelay = 0.8f;
  static constexpr float kFirstRetrySeconds = 1.0f;
  static constexpr float kMaxRetrySeconds = 60.0f;

  /// Set-up: registers, configures and initialises the SDK, loads the first video.
  void Start() override;
  void Reflect(tov::Reflector& r) override;

  /// A new video object for the chosen unit, subscribed and loading.
  void RequestAndLoadRewardedAd();
  /// Shows the current video; the facade has checked that it is loaded.
  void ShowRewardedAd();
  /// The facade called the shown video off: what it reports from now on is dropped, and a
  /// reward it reported is not dispatched.
  void ForgetShownVideo();
  bool IsRewardedAdLoaded() const;

  // The notifications, on the main thread.
  void HandleRewardedAdLoaded();
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow();
  void HandleUserEarnedReward();
  void HandleRewardedAdClosed();
  /// Only for the current video: schedules the next try.
  void HandleRewardedAdFailedToLoad();

  /// The primary dispatcher: time scale 1, then the reward of the pending kind.
  void RewardAfterWatchAd();

  /// Seconds before the next try after a failed load.
  float retryDelay() const { return retryDelay_; }

 private:
  /// A notification of one video: it runs only while that video is the one shown.
  struct Notice {
    std::weak_ptr<tov::RewardedAd> video;
    void (PrimaryAdNetwork::*handler)();
  };
  void FromShownVideo(Notice notice);
  /// A video failed to load: a retry only when it is still the current one.
  void OnFailedToLoad(const std::weak_ptr<tov::RewardedAd>& video);

  float retryDelay_ = kFirstRetrySeconds;
  /// The video shown last reported its reward.
  bool earned_ = false;
  /// The video shown last, until the facade forgets it.
  std::shared_ptr<tov::RewardedAd> shown_;
  /// Counts shows and forgettings; a reward's dispatch runs only if none came since.
  uint64_t shows_ = 0;
  /// Counts the loads asked for; a scheduled retry runs only if no load came since.
  uint64_t loads_ = 0;
};
