#pragma once
// content/config.json: the values the game is configured with rather than built from,
// for example
//   {"store": {"page": "https://play.google.com/store/apps/details", "applicationId": "com.example.game"},
//    "feedback": {"movetime": 2.5}, "ads": {…}}
// ("ads": see ads_config.h). Like every content file it loads whole or not at all, with one error naming the place.
#include <filesystem>
#include <string>

#include "assets/content/ads_config.h"
#include "assets/content/content.h"

namespace content {

struct GameConfig {
  /// The store's app-details address (http, https or market) and the id the game is
  /// published under; the rating pop-up opens the address with the id as query value `id`.
  std::string storePage;
  std::string applicationId;
  /// Seconds the feedback page stays before it leaves (0.8 to 60).
  float feedbackMovetime = 2.5f;
  /// The ad networks' configuration values and the desktop stand-ins' behaviour.
  AdsConfig ads;
};

Result<GameConfig> LoadConfig(const std::filesystem::path& file);

}  // namespace content
