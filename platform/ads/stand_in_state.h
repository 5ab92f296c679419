#pragma once
// Internal to the stand-in ad networks: what both networks' threads and the main thread
// share, under one lock.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <vector>

#include "platform/ads/stand_in_ads.h"

namespace tov {

struct StandInAds::State {
  std::mutex mutex;
  StandInSettings settings;
  std::mt19937_64 rng;
  bool record = true;
  std::vector<AdsEvent> events;
  /// Counts the videos served, so each shows the next of the game's promotions.
  uint32_t nextCreative = 0;

  // primary
  std::weak_ptr<Video> newestPrimary;
  std::optional<RequestConfiguration> requestConfiguration;
  bool pauseOnBackground = false;

  // secondary
  bool initialised = false;
  std::optional<bool> testMode;  // set by Initialize
  bool placementReady = false;
  /// Bumped whenever readiness is decided anew, so an older pending load decides nothing.
  uint64_t placementGeneration = 0;

  void RecordLocked(AdsEvent e);
  void Record(AdsEvent e);
  /// True with probability `rate` (exactly for 0 and 1, which draw nothing).
  bool DrawLocked(double rate);
};

}  // namespace tov
