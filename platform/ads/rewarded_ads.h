#pragma once
// The primary ad network's SDK, shaped like a mobile ad SDK with rewarded video objects:
// global set-up (pause on full screen, a request configuration for every later request,
// initialisation), then one RewardedAd per video: subscribe its notifications, load it
// with a request, ask whether it has loaded, show it. A phone build implements these over
// the real SDK; the desktop and headless hosts use the stand-in (stand_in_ads.h).
//
// Notifications arrive on the SDK's own thread, never on the caller's: a handler that
// touches game state hands its work to the main loop (MainThreadQueue) first.
//
//   auto ad = Ads::Primary().CreateRewardedAd(unitId);
//   ad->OnAdLoaded([] { MainThreadQueue::Post([] { ... }); });
//   ad->LoadAd(AdRequest{});
//   if (ad->IsLoaded()) ad->Show();
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tov {

/// The child-directed treatment tag of a request configuration.
enum class ChildDirectedTreatment : int { Unspecified = -1, False = 0, True = 1 };

struct RequestConfiguration {
  ChildDirectedTreatment tagForChildDirectedTreatment = ChildDirectedTreatment::Unspecified;
  /// Devices that get test ads; the SDK's emulator marker is kSimulatorDeviceId.
  std::vector<std::string> testDeviceIds;
};
inline constexpr const char* kSimulatorDeviceId = "SIMULATOR";

/// What one load asks for; the game sends it empty.
struct AdRequest {
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;
};

struct AdError {
  int code = 0;
  std::string message;
};

/// What the SDK says the viewer earned; the game ignores it.
struct Reward {
  std::string type;
  double amount = 0;
};

/// One rewarded video for one ad unit. Subscribe before LoadAd; the handlers then stay for
/// the life of the object, and an object that is replaced while it plays keeps delivering
/// to them. Safe to call from any thread.
class RewardedAd {
 public:
  explicit RewardedAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
  virtual ~RewardedAd() = default;
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  const std::string& adUnitId() const { return adUnitId_; }

  // --- notifications (each runs on the SDK's thread) ---
  void OnAdLoaded(std::function<void()> handler);
  void OnAdFailedToLoad(std::function<void(const AdError&)> handler);
  /// The video went full screen.
  void OnAdOpening(std::function<void()> handler);
  void OnAdFailedToShow(std::function<void(const AdError&)> handler);
  /// The viewer watched to the end.
  void OnUserEarnedReward(std::function<void(const Reward&)> handler);
  void OnAdClosed(std::function<void()> handler);

  /// Starts loading and returns at once; loaded or failed-to-load follows.
  virtual void LoadAd(const AdRequest& request) = 0;
  /// Whether the content has loaded and not been shown yet.
  virtual bool IsLoaded() const = 0;
  /// Shows the video full screen (main thread); opening or failed-to-show follows.
  virtual void Show() = 0;

 protected:
  // For back ends, on their own thread.
  void EmitLoaded();
  void EmitFailedToLoad(const AdError& error);
  void EmitOpening();
  void EmitFailedToShow(const AdError& error);
  void EmitUserEarnedReward(const Reward& reward);
  void EmitClosed();

 private:
  template <class Fn, class... A>
  void Emit(const std::vector<Fn>& list, const A&... args);

  const std::string adUnitId_;
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> loaded_, opening_, closed_;
  std::vector<std::function<void(const AdError&)>> failedToLoad_, failedToShow_;
  std::vector<std::function<void(const Reward&)>> earned_;
};

class PrimaryAdsSdk {
 public:
  virtual ~PrimaryAdsSdk() = default;
  /// iOS only: pause the app while a full-screen ad shows (no effect elsewhere).
  virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
  /// Applies to every request made after it.
  virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
  /// Starts initialising; `done` (may be empty) runs on the SDK's thread when it has.
  virtual void Initialize(std::function<void()> done) = 0;
  /// A new, unloaded video for `adUnitId`.
  virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
};

}  // namespace tov
