#pragma once
// The engine module that holds the two ad SDKs the game calls and the full-screen video
// surface. Every engine starts with the stand-in networks on a stepped clock with the
// headless settings (stand_in_ads.h); the window host installs them on the wall clock with
// the game's configuration, and a phone build installs its real SDKs with UseBackends.
//
// While a video is on screen the engine is held ("ad"): held frames move the video on, and
// at the end of every frame the stepped clock follows the engine's real time, so what the
// networks deliver by then is in the main-thread queue for the next frame.
//
//   Ads::Primary().CreateRewardedAd(unitId);
//   Ads::Secondary().IsReady("rewardedVideo");
#include <memory>

#include "platform/ads/ad_screen.h"
#include "platform/ads/placement_ads.h"
#include "platform/ads/rewarded_ads.h"
#include "platform/ads/stand_in_ads.h"
#include "platform/core/engine_module.h"

namespace tov {

class AdsModule : public EngineModule {
 public:
  /// The reason the engine is held while a video is on screen.
  static constexpr const char* kHoldReason = "ad";

  explicit AdsModule(Engine& engine);
  ~AdsModule() override;

  PrimaryAdsSdk& primary() { return *primary_; }
  SecondaryAdsSdk& secondary() { return *secondary_; }
  AdScreen& screen() { return screen_; }

  /// Replaces the back ends with new stand-in networks, on threads as the engine has them.
  void UseStandIns(const StandInAds::Options& options);
  /// Replaces the back ends with others (a phone's SDKs, a test's fakes); null keeps the
  /// current one of that network. The stand-ins, if replaced, are shut down.
  void UseBackends(std::shared_ptr<PrimaryAdsSdk> primary, std::shared_ptr<SecondaryAdsSdk> secondary);
  /// The stand-in networks when they are the back ends, else null.
  StandInAds* standIns() const { return standIns_.get(); }

  void OnHeldFrame(float realSeconds) override;
  void OnFrameEnd() override;

 private:
  Engine& engine_;
  AdScreen screen_;
  std::shared_ptr<StandInAds> standIns_;
  std::shared_ptr<PrimaryAdsSdk> primary_;
  std::shared_ptr<SecondaryAdsSdk> secondary_;
};

/// The game's way to the current engine's SDKs (main thread).
struct Ads {
  static PrimaryAdsSdk& Primary();
  static SecondaryAdsSdk& Secondary();
  static AdScreen& Screen();
};

}  // namespace tov
