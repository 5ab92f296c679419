#pragma once
// The "ads" object of content/config.json: the ad networks' configuration values and how
// the desktop's stand-in networks behave, e.g.
//   "ads": {
//     "primary": {"rewardedAdUnitId": "…", "testRewardedAdUnitId": "…", "testDeviceId": "…"},
//     "secondary": {"gameId": "…", "testMode": true},
//     "standIn": {"videoSeconds": 5,
//                 "primary": {"fillRate": 1, "loadSeconds": 0.5, "showFailRate": 0},
//                 "secondary": {"fillRate": 1, "readySeconds": 0.5, "showFailRate": 0}}}
// Ids are texts of letters, digits and - _ . : / ~ (1 to 128 characters). Everything under
// "standIn" is optional: a load fills always, in 0.5 s; shows never fail; videos last 5 s.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/ads/stand_in_ads.h"

namespace content {

namespace detail {
class Reader;
}  // namespace detail

struct AdsConfig {
  /// The primary network's rewarded-video unit of the game, the network's test unit, and
  /// the device registered for test videos.
  std::string rewardedAdUnitId;
  std::string testRewardedAdUnitId;
  std::string testDeviceId;
  /// The game's id on the secondary network, and whether it runs in test mode.
  std::string secondaryGameId;
  bool secondaryTestMode = true;
  /// How the window's stand-in networks behave.
  tov::StandInSettings standIn{};
};

/// Reads root["ads"] into `out`; false with the error recorded in `r`.
bool ReadAdsConfig(detail::Reader& r, const nlohmann::json& root, AdsConfig& out);

}  // namespace content
