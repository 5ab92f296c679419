// What the magnet takes leaves the match zone: triggers report nothing of an object whose
// colliders are off, so the magnet frees the slot that held it or was promised to it.
#include <gtest/gtest.h>

#include "game/play/boosters/magnet_power.h"
#include "game/play/game_manager.h"
#include "game/play/match_point.h"
#include "game/play/match_point_manager.h"
#include "game/play/on_release_object.h"
#include "platform/physics/rigidbody.h"
#include "support/play_scene_fixture.h"

namespace {

using tov::GameObject;

class MagnetMatchZoneTest : public PlaySceneTest {
 protected:
  // Leaves only the two apples in the level, so the magnet's draw can only take them.
  void OnlyApplesLeft() {
    GameObject* level = Find("Level");
    for (size_t i = level->childCount(); i-- > 0;)
      if (level->GetChild(i)->name != "Apple") level->GetChild(i)->SetParent(nullptr, true);
    ASSERT_EQ(level->childCount(), 2u);
    MagnetPower::instance->ObjectParent = level;
  }
  MatchPoint& one() { return *MatchPointManager::instance->SlotOne(); }
};

TEST_F(MagnetMatchZoneTest, AnObjectInSlotOneLeavesItWhenTheMagnetTakesIt) {
  Load();
  host().RunSeconds(1.0f);
  GameObject* apple = Find("Level/Apple[0]");
  ASSERT_TRUE(tov::Rigidbody::RemoveFrom(apple));
  apple->SetPosition(Find("PlayBox/MatchZone/Left")->position());
  host().RunSeconds(0.1f);
  ASSERT_EQ(one().mpickedObject.get(), apple);
  OnlyApplesLeft();
  MagnetPower::instance->PickObject();
  EXPECT_EQ(apple->parent(), MagnetPower::instance->gameObject());
  EXPECT_TRUE(one().IsEmpty());
  EXPECT_FALSE(one().placeReserved);
  EXPECT_EQ(one().mpickedObject.get(), nullptr);
}

TEST_F(MagnetMatchZoneTest, ASlotPromisedToATakenObjectIsFreeAgain) {
  Load();
  host().RunSeconds(1.0f);
  // As the release zone leaves an object it has promised slot one, on its way there.
  GameObject* apple = Find("Level/Apple[1]");
  ASSERT_TRUE(tov::Rigidbody::RemoveFrom(apple));
  one().placeReserved = true;
  OnReleaseObject::instance->flag = 1;
  OnReleaseObject::instance->mPicked = apple;
  OnlyApplesLeft();
  MagnetPower::instance->PickObject();
  EXPECT_FALSE(one().placeReserved);
  EXPECT_EQ(OnReleaseObject::instance->flag, 0) << "the zone may send the next object";
  EXPECT_EQ(OnReleaseObject::instance->mPicked.get(), nullptr);
}

}  // namespace
