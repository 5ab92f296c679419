// A rewarded video as a player sees it in the window: the card of the stand-in network over
// the level, with its promotion, countdown and close button; the game holds still behind it
// and a press on the close button ends it without the reward.
#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>

#include "game/ads/ad_video_card.h"
#include "game/ads/ads_handler.h"
#include "game/ads/primary_ad_network.h"
#include "game/progress/game_data.h"
#include "platform/ads/ads_module.h"
#include "platform/host/sdl/run_window.h"
#include "platform/input/input.h"
#include "platform/ui/ui_module.h"
#include "scenes/registry.h"
#include "support/temp_dir.h"
#include "window/picture_checks.h"

namespace tov {
namespace {

using pictures::Share;

constexpr float kFrame = 1.0f / 30.0f;

TEST(AdsScreenshotTest, TheVideoCardCoversTheLevelAndItsCloseButtonEndsItWithoutAReward) {
  testing::TempDir dir;
  WindowHost::Options o = ScreenshotHostOptions();
  o.width = Input::kDefaultScreenWidth;
  o.height = Input::kDefaultScreenHeight;
  o.dataDir = dir.path();
  o.ads.primary.loadSeconds = 0.05;
  SceneShot shot = RenderScene([](Engine& e) { return scenes::RegisterAll(e); }, "GamePlay", 0.3f, {}, o, kFrame);
  ASSERT_EQ(shot.error, "");
  WindowHost& host = *shot.host;
  for (int i = 0; i < 300 && !PrimaryAdNetwork::instance->IsRewardedAdLoaded(); ++i) {
    SDL_Delay(5);
    host.Frame(kFrame);
  }
  ASSERT_TRUE(PrimaryAdNetwork::instance->IsRewardedAdLoaded()) << "the first video never loaded";

  GameData::RewardType = "Hind";
  ADs_Handler::instance->ShowRewardVideoAd();
  const double gameTime = host.engine().gameTime();
  RgbaImage img = pictures::Frames(host, 1.5f, kFrame);
  pictures::Keep("TOVARIN_KEEP_PLAY_SHOTS", img, "rewarded_video.png");
  EXPECT_EQ(host.engine().gameTime(), gameTime) << "the game is held behind the video";
  ASSERT_TRUE(Ads::Screen().showing());

  // The first promotion is the magnet's, on its deep blue.
  auto blue = [](Rgba8 p) { return p.b > 100 && p.r < 70 && p.g < 90; };
  EXPECT_GT(Share(img, {0, 0, static_cast<float>(img.width()), static_cast<float>(img.height())}, blue), 0.5f);
  AdVideoCard* card = ADs_Handler::instance->gameObject()->GetComponentInChildren<AdVideoCard>();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->countdown->text, "Reward in 4");
  EXPECT_EQ(card->headline->text, "MAGNET");

  std::optional<Rect> close = host.engine().Module<UiModule>().ScreenRect(card->closeButton->gameObject());
  ASSERT_TRUE(close);
  host.input().InjectDown(close->x + close->width / 2, close->y + close->height / 2);
  host.Frame(kFrame);
  host.input().InjectUp(close->x + close->width / 2, close->y + close->height / 2);
  host.Frame(kFrame);
  EXPECT_FALSE(Ads::Screen().showing());
  EXPECT_FALSE(host.engine().held());
  pictures::Frames(host, 1.5f, kFrame);
  EXPECT_EQ(GameData::GetHind(), 0) << "closed early: no reward";
  EXPECT_EQ(GameData::RewardType, "Hind");
}

}  // namespace
}  // namespace tov
