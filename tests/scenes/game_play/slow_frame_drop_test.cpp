// Drops over the tray on a slow device: at 50 ms frames (two or three physics steps a
// frame) a toy carried for a second and let go lands in the slot it was dropped on, once,
// with no second try. A held toy gathers no fall speed, and the zone hears a release on the
// first step after it.
#include <gtest/gtest.h>

#include <string>

#include "game/play/game_manager.h"
#include "game/play/match_point.h"
#include "game/play/match_point_manager.h"
#include "game/play/object_picker.h"
#include "game/play/on_release_object.h"
#include "platform/physics/rigidbody.h"
#include "scenes/shared/play_box_layout.h"
#include "support/play_scene_fixture.h"

namespace {

using tov::GameObject;
using tov::Vec2;
using tov::Vec3;

constexpr float kSlowFrame = 0.05f;

class SlowFrameDropTest : public PlaySceneTest {
 protected:
  SlowFrameDropTest() : PlaySceneTest({.frameTime = kSlowFrame}) {
    beforeRelease = [](GameObject* toy) {
      if (tov::Rigidbody* body = tov::Rigidbody::Of(toy)) {
        EXPECT_GT(body->velocity().y, -1.0f) << "the held toy is gathering fall speed";
      }
    };
  }

  /// Carries `toy` to `to` over 1.2 s of frames and lets go.
  void Drag(GameObject* toy, Vec2 to) { DragToy(toy, to, 24); }

  /// The screen point over `slot` at carrying height; `clamp` moves the finger to the
  /// screen's bottom edge instead, where the picker holds the toy at its lowest point.
  Vec2 DropPoint(GameObject* slot, bool clamp) {
    Vec2 p = ScreenOf({slot->position().x, scenes::box::kHoldHeight, slot->position().z});
    if (clamp) p.y = 2.0f;
    return p;
  }

  GameObject* TwinOf(GameObject* toy) {
    GameObject* level = toy->parent();
    for (size_t i = 0; i < level->childCount(); ++i)
      if (GameObject* c = level->GetChild(i); c != toy && c->name == toy->name) return c;
    return nullptr;
  }

  MatchPoint& one() { return *MatchPointManager::instance->SlotOne(); }
  MatchPoint& two() { return *MatchPointManager::instance->SlotTwo(); }
};

TEST_F(SlowFrameDropTest, EveryDropOverTheTrayLandsInItsSlotAtTheFirstTry) {
  struct Case {
    const char* where;
    const char* slot;
    bool clamp;
  };
  const Case cases[] = {
      {"left slot", "PlayBox/MatchZone/Left", false},
      {"right slot", "PlayBox/MatchZone/Right", false},
      {"left slot, finger at the screen's bottom", "PlayBox/MatchZone/Left", true},
      {"right slot, finger at the screen's bottom", "PlayBox/MatchZone/Right", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Load();
    host().RunSeconds(1.5f);
    GameObject* first = GameManager::instance->ObjectParent->GetChild(0);
    tov::Ref<GameObject> twin(TwinOf(first));
    ASSERT_TRUE(twin);
    const std::string kind = first->name;

    OnTop(first);
    Drag(first, DropPoint(Find(c.slot), c.clamp));
    host().RunSeconds(1.0f);
    ASSERT_EQ(one().mpickedObject.get(), first) << "the first toy did not land in slot one";

    OnTop(twin.get());
    const size_t before = GameManager::instance->ObjectParent->childCount();
    Drag(twin.get(), DropPoint(Find(c.slot), c.clamp));
    host().RunSeconds(1.5f);
    EXPECT_FALSE(twin) << "the twin did not land: the " << kind << " pair is still there";
    EXPECT_EQ(GameManager::instance->ObjectParent->childCount(), before - 2);
    EXPECT_TRUE(one().IsEmpty());
    EXPECT_TRUE(two().IsEmpty());
  }
}

// A quick finger on a slow frame: it goes down on the toy and is already well on its way to
// the tray when the frame begins. The toy under the press is lifted and lands.
TEST_F(SlowFrameDropTest, APressThatMovesOnBeforeTheFrameLiftsWhatItWentDownOn) {
  Load();
  host().RunSeconds(1.5f);
  GameObject* first = GameManager::instance->ObjectParent->GetChild(0);
  OnTop(first);
  const Vec2 from = ScreenOf(first->position());
  const Vec2 to = DropPoint(Find("PlayBox/MatchZone/Left"), false);
  tov::Input& input = host().input();
  input.InjectDown(from.x, from.y);
  input.InjectMove(from.x + (to.x - from.x) * 0.25f, from.y + (to.y - from.y) * 0.25f);
  host().Frame();
  ASSERT_TRUE(ObjectPicker::instance->pickAble) << "the press that moved on lifted nothing";
  EXPECT_EQ(ObjectPicker::instance->heldObject(), first);
  for (int i = 2; i <= 8; ++i) {
    const float t = 0.25f + 0.75f * static_cast<float>(i) / 8.0f;
    input.InjectMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    host().Frame();
  }
  input.InjectUp();
  host().RunSeconds(1.0f);
  EXPECT_EQ(one().mpickedObject.get(), first) << "the toy did not land in slot one";
}

// A quick flick on a slow frame: the last stretch of the move and the release arrive before
// the same frame. The toy is let go where the finger left it, over the slot, not where the
// frame before had carried it.
TEST_F(SlowFrameDropTest, AReleaseThatComesWithTheLastMoveDropsWhereTheFingerLeft) {
  Load();
  host().RunSeconds(1.5f);
  GameObject* first = GameManager::instance->ObjectParent->GetChild(0);
  OnTop(first);
  const Vec2 from = ScreenOf(first->position());
  const Vec2 to = DropPoint(Find("PlayBox/MatchZone/Right"), false);
  tov::Input& input = host().input();
  input.InjectDown(from.x, from.y);
  host().Frame();
  ASSERT_TRUE(ObjectPicker::instance->pickAble);
  input.InjectMove(from.x + (to.x - from.x) * 0.3f, from.y + (to.y - from.y) * 0.3f);
  host().Frame();
  input.InjectMove(to.x, to.y);
  input.InjectUp();
  host().RunSeconds(1.0f);
  EXPECT_EQ(one().mpickedObject.get(), first) << "the toy fell where the frame before had left it";
}

}  // namespace
