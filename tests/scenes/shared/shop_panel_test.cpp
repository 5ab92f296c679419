// The shop panel as the play scene places it: the reward kind its video button asks for,
// its content put back once open, and the ad facade reached when one is live.
#include <gtest/gtest.h>

#include "game/ads/ads_handler.h"
#include "game/frontend/shop_handler.h"
#include "game/progress/booster_table.h"
#include "platform/ads/ads_module.h"
#include "support/play_scene_fixture.h"

namespace {

class ShopPanelTest : public PlaySceneTest {
 protected:
  ShopHandler& Shop() {
    EXPECT_TRUE(ShopHandler::instance);
    return *ShopHandler::instance;
  }
};

TEST_F(ShopPanelTest, TheVideoButtonAsksForTheKindOfTheLastOpening) {
  Load();
  GameData::RewardType = "Spin";
  Shop().WatchAd();
  EXPECT_EQ(GameData::RewardType, "Spin") << "no opening yet: no booster to ask a video for";
  EXPECT_FALSE(Shop().watchLock->busy());

  Shop().OpenShopFor(ShopHandler::kHind);
  Shop().WatchAd();
  EXPECT_EQ(GameData::RewardType, "Hind");
  // An opening without a booster keeps the last one's icon and kind.
  Shop().OpenShop();
  Shop().OpenShopFor(7);
  Shop().WatchAd();
  EXPECT_EQ(GameData::RewardType, "Hind");
  EXPECT_EQ(Shop().iconObj->sprite->name, "Hind");
  for (int k = 0; k < 4; ++k) {
    Shop().OpenShopFor(k);
    EXPECT_EQ(*Shop().buttonClickName, Shop().mIcons[static_cast<size_t>(k)]->name);
    EXPECT_EQ(Shop().iconObj->sprite, Shop().mIcons[static_cast<size_t>(k)]);
  }
}

// Each booster's opening shows its own icon and line and will ask a video for its own kind.
TEST_F(ShopPanelTest, EveryBoosterOpensTheShopWithItsRow) {
  Load();
  for (const BoosterRow& row : kBoosters) {
    SCOPED_TRACE(row.name);
    Shop().OpenShopFor(static_cast<int>(row.kind));
    host().Frame();
    EXPECT_EQ(Shop().iconObj->sprite->generator, row.icon);
    EXPECT_EQ(Shop().offerText->text, row.offer);
    EXPECT_EQ(Shop().buttonClickName, std::string(row.rewardKind));
  }
}

TEST_F(ShopPanelTest, AnOpeningPutsTheContentBackToItsStart) {
  Load();
  Shop().mContend->SetAnchoredPosition({0, 420});
  Shop().OpenShop();
  host().RunSeconds(0.05f);
  EXPECT_EQ(Shop().mContend->anchoredPosition(), (tov::Vec2{0, 420})) << "not before the page has grown";
  host().RunSeconds(0.1f);
  EXPECT_EQ(Shop().mContend->anchoredPosition(), (tov::Vec2{0, 0}));
}

TEST_F(ShopPanelTest, WatchingGoesThroughTheSceneAdFacade) {
  Load();
  ASSERT_TRUE(ADs_Handler::instance);
  host().Frame();  // the first video has loaded
  Shop().OpenShopFor(ShopHandler::kMagnet);
  Shop().WatchAd();
  EXPECT_EQ(GameData::RewardType, "Magnet");
  EXPECT_TRUE(tov::Ads::Screen().showing());
}

}  // namespace
