// The hint when slot one's object has no twin left in the level (a level that breaks the
// one-twin rule): the hint is cancelled and given back, and play goes on.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/play/game_manager.h"
#include "game/play/match_point.h"
#include "game/play/match_point_manager.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "support/play_scene_fixture.h"

namespace {

using tov::GameObject;

class HintCancelTest : public PlaySceneTest {};

TEST_F(HintCancelTest, NoTwinLeftGivesTheHintBackAndUnblocksTheLevel) {
  Load();
  host().RunSeconds(1.0f);
  GameManager& gm = *GameManager::instance;
  GameObject* level = gm.ObjectParent.get();
  // An apple in slot one, the way a slot receives one; its twin taken out of the level.
  GameObject* apple = Find("Level/Apple[0]");
  GameObject* twin = Find("Level/Apple[1]");
  ASSERT_TRUE(apple && twin);
  twin->SetParent(nullptr, true);
  ASSERT_TRUE(tov::Rigidbody::RemoveFrom(apple));
  apple->SetPosition(Find("PlayBox/MatchZone/Left")->position());
  host().RunSeconds(0.1f);
  ASSERT_EQ(MatchPointManager::instance->SlotOne()->mpickedObject.get(), apple);

  GameData::SetHind(2);
  gm.OnClickHind();
  EXPECT_EQ(GameData::GetHind(), 1);
  EXPECT_EQ(level->GetChild(0)->layer, 0);
  tov::Log::Drain();
  host().RunSeconds(0.6f);
  auto log = tov::Log::Drain();
  EXPECT_NE(std::find(log.begin(), log.end(), "Hind: no twin of \"Apple\" left in the level; the hint is given back"), log.end());
  EXPECT_EQ(GameData::GetHind(), 2);
  EXPECT_EQ(gm.hint.numberOfHinds_text->text, "2");
  EXPECT_TRUE(gm.hint.hindBtn->interactable);
  for (size_t i = 0; i < level->childCount(); ++i) EXPECT_EQ(level->GetChild(i)->layer, 9);
  EXPECT_EQ(apple->parent(), level) << "the apple stays in the level, in its slot";
  EXPECT_EQ(MatchPointManager::instance->SlotOne()->mpickedObject.get(), apple);
}

}  // namespace
