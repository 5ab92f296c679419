// A toy under the finger that a booster takes: the picker lets go of it at once (the drag
// ends, nothing is thrown) and the booster carries it as it would any other toy.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "game/play/boosters/magnet_power.h"
#include "game/play/game_manager.h"
#include "game/play/match_point.h"
#include "game/play/match_point_manager.h"
#include "game/play/object_picker.h"
#include "platform/core/engine.h"
#include "support/play_scene_fixture.h"

namespace {

using tov::GameObject;
using tov::Vec2;

class HeldToyTest : public PlaySceneTest {};

TEST_F(HeldToyTest, ABoosterTakingTheHeldToyEndsTheDragAtOnce) {
  struct Case {
    const char* booster;
    // Sets the level up with `held` to be taken, then presses the booster.
    std::function<void(GameObject* held)> setUp, press;
    // Where the booster leaves the toy.
    std::function<bool(GameObject* held)> carried;
  };
  const Case cases[] = {
      {"hint",
       [this](GameObject* held) {
         // Its twin in slot one, the way a slot receives one: the hint brings the held toy.
         GameObject* twin = nullptr;
         for (size_t i = 0; i < held->parent()->childCount(); ++i)
           if (GameObject* c = held->parent()->GetChild(i); c != held && c->name == held->name) twin = c;
         ASSERT_NE(twin, nullptr);
         ASSERT_TRUE(tov::Rigidbody::RemoveFrom(twin));
         twin->SetPosition(Find("PlayBox/MatchZone/Left")->position());
         GameData::SetHind(1);
       },
       [](GameObject*) { GameManager::instance->OnClickHind(); },
       [](GameObject* held) { return held->parent() == GameManager::instance->gameObject(); }},
      {"magnet",
       [](GameObject* held) {
         // Three pairs left, the held toy's among them: the magnet takes all three.
         GameObject* level = held->parent();
         size_t left = level->childCount();
         for (size_t i = level->childCount(); i-- > 0 && left > 6;) {
           GameObject* c = level->GetChild(i);
           if (c->name == held->name) continue;
           // Its twin goes too: the level keeps whole pairs.
           for (size_t k = 0; k < level->childCount(); ++k)
             if (level->GetChild(k)->name == c->name && !level->GetChild(k)->destroyRequested()) tov::Destroy(level->GetChild(k)), --left;
         }
         GameData::SetMagnets(1);
       },
       [](GameObject*) { MagnetPower::instance->UseMagnet(); },
       [](GameObject* held) { return held->parent() == MagnetPower::instance->gameObject(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.booster);
    Load();
    host().RunSeconds(1.0f);
    GameObject* held = GameManager::instance->ObjectParent->GetChild(0);
    c.setUp(held);
    host().RunSeconds(0.2f);
    OnTop(held);

    // The finger presses on the toy and carries it up the box.
    tov::Input& input = host().input();
    ObjectPicker& picker = *ObjectPicker::instance;
    Vec2 at = ScreenOf(held->position());
    input.InjectDown(at.x, at.y);
    host().Frame();
    ASSERT_TRUE(picker.pickAble && picker.heldObject() == held) << "the press lifts the toy";
    auto carry = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        at = {at.x + (i % 2 ? 3.0f : -3.0f), at.y + 2.0f};
        input.InjectMove(at.x, at.y);
        host().Frame();
      }
    };
    carry(5);

    // Pressed while the finger is still down.
    c.press(held);
    const int limit = tov::HeadlessHost::FramesFor(8.0f, host().frameTime());
    int f = 0;
    while (f < limit && !c.carried(held)) carry(1), ++f;
    ASSERT_TRUE(c.carried(held)) << "the booster took the toy";
    // The picker's next step, before it would move the toy again, lets go.
    carry(1);
    EXPECT_FALSE(picker.pickAble) << "the drag ended";
    EXPECT_EQ(picker.heldObject(), nullptr);

    // The finger keeps moving: the toy follows the booster, not the finger.
    tov::Ref<GameObject> toy(held);
    carry(20);
    const Vec2 seen = ScreenOf(toy->position());
    EXPECT_GT(std::abs(seen.y - at.y) + std::abs(seen.x - at.x), 30.0f) << "the toy is not under the finger";
    EXPECT_FALSE(picker.pickAble);
    input.InjectUp();
    host().Frame();
    // The booster's flight ends as it does for any toy: the pair is matched or carried off.
    host().RunSeconds(6.0f);
    EXPECT_FALSE(toy) << "the booster finished with the toy";
  }
}

}  // namespace
