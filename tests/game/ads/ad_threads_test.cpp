// The networks as the window runs them: on the wall clock, each on its own thread, while
// the main thread runs frames. Every notification and result reaches the game through the
// main-thread queue (run under ThreadSanitizer by `make tsan-test`: no data race).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "game/ads/ads_handler.h"
#include "game/ads/secondary_ad_network.h"
#include "game/progress/game_data.h"
#include "platform/ads/ads_module.h"
#include "platform/core/log.h"
#include "support/play_scene_fixture.h"

namespace {

class AdThreadsTest : public PlaySceneTest {
 protected:
  // Frames (with short real pauses, so the networks' threads run alongside) until `done`.
  bool FramesUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      host().Frame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
};

TEST_F(AdThreadsTest, NotificationsFromTheNetworkThreadsReachTheGameOnTheMainThread) {
  tov::StandInSettings s = tov::StandInSettings::Headless();
  s.primary.loadSeconds = 0.01;
  s.secondary.readySeconds = 0.01;
  s.videoSeconds = 0.2;
  engine().Module<tov::AdsModule>().UseStandIns({.clock = tov::NetworkThread::Clock::Real, .settings = s});
  tov::Log::Clear();
  Load();
  auto logged = [](const std::string& line) {
    for (const std::string& l : tov::Log::Lines())
      if (l == line) return true;
    return false;
  };
  ASSERT_TRUE(FramesUntil([&] { return logged("HandleRewardedAdLoaded event received"); }));

  // Primary: watched to the end, the hint is granted 0.8 s of game time later.
  GameData::RewardType = "Hind";
  ADs_Handler::instance->ShowRewardVideoAd();
  ASSERT_TRUE(FramesUntil([] { return GameData::GetHind() == 1; }));
  EXPECT_TRUE(logged("HandleRewardedAdClosed event received"));
  EXPECT_EQ(GameData::RewardType, "none");

  // Secondary: its result comes on its own thread too, and grants the freeze.
  ASSERT_TRUE(FramesUntil([] { return tov::Ads::Secondary().IsReady("rewardedVideo"); }));
  GameData::RewardType = "Freeze";
  SecondaryAdNetwork::instance->ShowRewardedAd();
  ASSERT_TRUE(FramesUntil([] { return GameData::GetFreezTime() == 1; }));
  EXPECT_EQ(GameData::RewardType, "none");
}

}  // namespace
