// The board's last pair against the clock: a twin let go over the tray with time left
// flies into its slot, matches and goes down after the clock has reached zero, and the
// level is won; a clock that runs out while the twin is still under the finger loses it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/play/game_manager.h"
#include "game/progress/game_data.h"
#include "platform/core/engine.h"
#include "support/play_scene_fixture.h"

namespace {

using tov::GameObject;

class LastPairTest : public PlaySceneTest {
 protected:
  /// Takes every toy but one pair off the board and returns that pair.
  std::pair<GameObject*, GameObject*> OnePairLeft() {
    GameObject* level = GameManager::instance->matchObjects.get();
    const std::string keep = level->GetChild(0)->name;
    GameObject* pair[2] = {nullptr, nullptr};
    for (size_t i = 0; i < level->childCount(); ++i) {
      GameObject* toy = level->GetChild(i);
      if (toy->name != keep) tov::Destroy(toy);
      else pair[pair[0] ? 1 : 0] = toy;
    }
    host().RunSeconds(1.5f);
    return {pair[0], pair[1]};
  }
};

TEST_F(LastPairTest, ALastPairLetGoInTimeWinsThoughItGoesDownAfterTheClock) {
  struct Case {
    const char* what;
    float leftAtPress;    // seconds on the clock as the finger presses on the twin
    float leftAtRelease;  // ... as it lets go (NAN: as the clock has run)
    bool won;
  };
  const Case cases[] = {
      {"the twin lands with time left, the pair goes down after zero", 30.0f, 0.45f, true},
      {"the twin is let go a moment before zero and lands after it", 30.0f, 0.03f, true},
      {"the clock runs out while the finger still holds the twin", 0.05f, NAN, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    beforeRelease = [](GameObject*) {};
    GameData::SetCoins(0);
    Load(0);
    auto [first, twin] = OnePairLeft();
    ASSERT_TRUE(first && twin);
    OnTop(first);
    DragToy(first, ZonePoint(), 10);
    host().RunSeconds(1.0f);
    OnTop(twin);
    LevelCountdown& clock = GameManager::instance->countdown;
    clock.timeRemaining = c.leftAtPress;
    beforeRelease = [&](GameObject*) {
      if (!std::isnan(c.leftAtRelease)) clock.timeRemaining = c.leftAtRelease;
    };
    DragToy(twin, ZonePoint(), 10);
    host().RunSeconds(3.0f);

    LevelLostPage& lost = GameManager::instance->lostPage;
    EXPECT_EQ(GameManager::instance->levelCompleteFg, 1);
    if (c.won) {
      EXPECT_EQ(GameManager::instance->matchObjects->childCount(), 0u);
    }
    EXPECT_EQ(GameData::GetCoins(), c.won ? 100 : 0);
    EXPECT_EQ(GameData::GetLevel(), c.won ? 1 : 0);
    EXPECT_EQ(lost.BG->activeSelf(), !c.won);
    EXPECT_EQ(lost.levelLoosePop->localScale().x > 0.5f, !c.won);
  }
}

}  // namespace
