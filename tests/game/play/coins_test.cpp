// The slot manager's coin bar label, the flying-coin burst and the draining coin-rate bar.
#include <gtest/gtest.h>

#include "game/progress/game_data.h"
#include "pairing_fixture.h"
#include "platform/tween/tween.h"

namespace {

class CoinsTest : public PairingTest {
 protected:
  /// Copies of the coin template currently flying under the canvas.
  int FlyingCoins() const {
    int n = 0;
    for (size_t i = 0; i < canvas->childCount(); ++i) n += canvas->GetChild(i)->name == "Coin";
    return n;
  }
};

TEST_F(CoinsTest, StartShowsTheStoredBalance) {
  GameData::SetCoins(345);
  Build();
  EXPECT_EQ(balanceLabel->text, "345");
  EXPECT_EQ(MatchPointManager::instance.get(), &manager());
}

TEST_F(CoinsTest, BurstShowsPaysAndRaisesTheRate) {
  struct Case {
    int rate;
    int coinsShown;
    std::string label;
  };
  for (Case c : {Case{3, 3, "X3"}, Case{1, 1, "X1"}, Case{0, 0, "X0"}, Case{-2, 0, "X-2"}}) {
    SCOPED_TRACE(c.rate);
    GameData::SetCoins(100);
    Build();
    manager().cointRate = c.rate;
    manager().EarnedCoins = 7;
    manager().StartRoutine(manager().CoinsAnim(5.0f));  // the argument does not set the spacing
    int peak = 0;
    for (int f = 0; f < 60; ++f) {
      RunFrames(1, 0.01f);
      peak = std::max(peak, FlyingCoins());
    }
    EXPECT_EQ(Count(TakeSounds(), "CoinSound"), c.coinsShown);
    EXPECT_EQ(manager().EarnedCoins, 7 + c.coinsShown);
    EXPECT_EQ(GameData::GetCoins(), 100 + c.rate);
    EXPECT_EQ(balanceLabel->text, std::to_string(100 + c.rate));
    EXPECT_EQ(rateLabel->text, c.label);
    EXPECT_EQ(manager().cointRate, c.rate + 1);
    EXPECT_EQ(peak, c.coinsShown);  // 0.1 s apart, each flying for 0.5 s
    RunSeconds(0.6f);
    EXPECT_EQ(FlyingCoins(), 0);
  }
}

TEST_F(CoinsTest, CoinFliesFromTheBarToTheCoinBar) {
  Build();
  manager().cointRate = 1;
  manager().StartRoutine(manager().CoinsAnim(0));
  RunSeconds(0.11f, 0.01f);
  ASSERT_EQ(FlyingCoins(), 1);
  tov::GameObject* coin = canvas->GetChild(canvas->childCount() - 1);
  tov::Vec3 start = bar->gameObject()->parent()->position();
  tov::Vec3 target = coinsBar->position() + tov::Vec3{60, 0, 0};
  // Born at the bar's parent; the frame it appeared in already moved it a little.
  EXPECT_LT(Length(coin->position() - start), 0.1f * Length(target - start));
  RunSeconds(0.44f, 0.01f);  // most of the 0.5 s flight
  ASSERT_EQ(FlyingCoins(), 1);
  EXPECT_NEAR(coin->position().x, target.x, 2.0f);
  EXPECT_NEAR(coin->position().y, target.y, 2.0f);
  EXPECT_NEAR(coin->localScale().x, 0.5f, 0.01f);
}

TEST_F(CoinsTest, DrainedBarResetsTheRateAndStopsARunningBurst) {
  Build();
  manager().cointRate = 80;
  bar->SetFillAmount(1.0f);
  manager().StartRoutine(manager().CoinForMatchFast(0.01f));
  RunSeconds(5.05f, 0.01f);
  EXPECT_NEAR(bar->fillAmount(), 0.495f, 0.002f);  // 0.001 per step: 505 steps
  manager().StartRoutine(manager().CoinsAnim(0));  // 80 coins need 8 s: cut short
  RunSeconds(5.1f, 0.01f);
  EXPECT_NEAR(bar->fillAmount(), 0.0f, 1e-4f);
  EXPECT_EQ(manager().cointRate, 1);
  EXPECT_EQ(rateLabel->text, "X1");
  EXPECT_EQ(manager().RunningRoutines(), 0u);
  EXPECT_EQ(GameData::GetCoins(), 0);  // the burst never paid
  EXPECT_GT(manager().EarnedCoins, 0);
  EXPECT_LT(manager().EarnedCoins, 80);
  RunSeconds(4.0f, 0.01f);
  EXPECT_EQ(GameData::GetCoins(), 0);
}

}  // namespace
