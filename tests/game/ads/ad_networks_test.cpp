// The two network adapters as the play scene sets them up, and the one reward table both
// dispatchers grant through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ads/ads_handler.h"
#include "game/ads/primary_ad_network.h"
#include "game/ads/reward_dispatch.h"
#include "game/ads/secondary_ad_network.h"
#include "game/play/game_manager.h"
#include "platform/ads/ads_module.h"
#include "support/play_scene_fixture.h"

namespace {

class AdNetworksTest : public PlaySceneTest {
 protected:
  tov::StandInAds& StandIn() { return *engine().Module<tov::AdsModule>().standIns(); }
  PrimaryAdNetwork& Primary() { return *ADs_Handler::instance->gameObject()->GetComponent<PrimaryAdNetwork>(); }
  // The unit ids of the loads asked for since the last call.
  std::vector<std::string> Loads() {
    std::vector<std::string> units;
    for (const tov::AdsEvent& e : StandIn().DrainEvents())
      if (e.event == "load") units.push_back(e.unit);
    return units;
  }
};

TEST_F(AdNetworksTest, SetUpConfiguresBothSdksBeforeTheFirstLoad) {
  Load();
  std::optional<tov::RequestConfiguration> config = StandIn().requestConfiguration();
  ASSERT_TRUE(config);
  EXPECT_EQ(config->tagForChildDirectedTreatment, tov::ChildDirectedTreatment::Unspecified);
  ASSERT_EQ(config->testDeviceIds.size(), 2u);
  EXPECT_EQ(config->testDeviceIds[0], "SIMULATOR");
  EXPECT_EQ(config->testDeviceIds[1], "tovarin-desktop-test-device");
  EXPECT_TRUE(StandIn().pausesOnBackground());
  EXPECT_EQ(StandIn().secondaryTestMode(), true) << "the configured test mode";
  EXPECT_EQ(Loads(), (std::vector<std::string>{"tovarin/rewarded/home-and-play"}));
  EXPECT_EQ(PrimaryAdNetwork::instance.get(), &Primary());
  EXPECT_TRUE(SecondaryAdNetwork::instance);
}

// `testing` is a scene value: set before the adapter starts, every load uses the test unit.
TEST_F(AdNetworksTest, TestingLoadsTheTestUnitEveryTime) {
  GameData::SetLevel(0);
  engine().LoadSceneNow(scenes::kGamePlayScene);
  Primary().testing = true;
  host().Frame();
  host().Frame();
  ASSERT_TRUE(Primary().IsRewardedAdLoaded());
  ADs_Handler::instance->ShowRewardVideoAd();  // a show asks for the next video
  host().RunSeconds(2.0f);                     // watched, and its grant has run
  tov::StandInSettings s = StandIn().settings();
  s.primary.showFailRate = 1;
  StandIn().SetSettings(s);
  ADs_Handler::instance->ShowRewardVideoAd();  // a failed show loads again
  host().RunFrames(2);
  s.primary.fillRate = 0;
  StandIn().SetSettings(s);
  Primary().RequestAndLoadRewardedAd();
  host().RunSeconds(1.1f);  // the failed load is tried again after 1 s
  const std::string test = "stand-in/test/rewarded";
  EXPECT_EQ(Loads(), (std::vector<std::string>{test, test, test, test, test, test}));
}

TEST_F(AdNetworksTest, EachKindGrantsItsRowAndNothingElse) {
  struct Row {
    std::string kind;
    const char* key;  // the stock that grows, or null
    bool grants;
  };
  const Row rows[] = {
      {"Magnet", "magnets", true}, {"Time", "ExtraTime", true}, {"Hind", "Hind", true}, {"Freeze", "FreezTime", true},
      // Neither wheel lives in a level: the kind is used up, nothing turns.
      {"Spin", nullptr, true},
      {"none", nullptr, false}, {"", nullptr, false}, {"magnet", nullptr, false}, {"Magnet ", nullptr, false},
  };
  Load();
  for (const Row& row : rows) {
    SCOPED_TRACE("\"" + row.kind + "\"");
    const int before[] = {GameData::GetMagnets(), GameData::GetExtraTime(), GameData::GetHind(), GameData::GetFreezTime()};
    GameData::RewardType = row.kind;
    EXPECT_EQ(GrantPendingReward(), row.grants);
    EXPECT_EQ(GameData::RewardType, row.grants ? "none" : row.kind);
    const char* keys[] = {"magnets", "ExtraTime", "Hind", "FreezTime"};
    const int after[] = {GameData::GetMagnets(), GameData::GetExtraTime(), GameData::GetHind(), GameData::GetFreezTime()};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(after[k] - before[k], row.key && std::string(row.key) == keys[k] ? 1 : 0) << keys[k];
  }
  // The hint and freeze badges follow the stocks.
  host().Frame();
  EXPECT_EQ(Find("Canvas/InGameUi/HintButton/Badge/Count")->GetComponent<tov::Text>()->text, "1");
  EXPECT_EQ(Find("Canvas/InGameUi/FreezeButton/Badge/Count")->GetComponent<tov::Text>()->text, "1");
}

TEST_F(AdNetworksTest, AGrantThatNeedsALevelUsesTheKindUpWhenThereIsNone) {
  Load();
  engine().LoadSceneNow("HomePage");
  host().Frame();
  ASSERT_FALSE(GameManager::instance);
  for (const char* kind : {"ExtraTime", "EarnedCoins_X2"}) {
    GameData::RewardType = kind;
    EXPECT_TRUE(GrantPendingReward());
    EXPECT_EQ(GameData::RewardType, "none");
  }
  GameData::RewardType = "Hind";
  EXPECT_TRUE(GrantPendingReward());
  EXPECT_EQ(GameData::GetHind(), 1) << "the stock grows without a level to show it";
}

}  // namespace
