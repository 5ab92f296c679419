// The shipped play scene's match area: every kind dropped through the release zone by the
// pointer settles in slot one and stays there, and the tray lets go of a toy no slot holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/play/game_manager.h"
#include "game/play/match_point.h"
#include "game/play/match_point_manager.h"
#include "game/play/object_picker.h"
#include "game/play/on_release_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "scenes/shared/play_box_layout.h"
#include "support/play_scene_fixture.h"

namespace {

using tov::GameObject;
using tov::Vec2;
using tov::Vec3;

// Sits on the release zone's object and hears its stay reports.
class ZoneEar : public tov::Component {
  TOV_COMPONENT(ZoneEar)

 public:
  void OnTriggerStay(tov::Collider& other) override { heard.insert(other.gameObject()); }
  std::set<const GameObject*> heard;
};

class MatchAreaTest : public PlaySceneTest {
 protected:
  /// Presses on `toy`, carries it to `to` over 12 frames and lets go, as a finger does.
  void Drag(GameObject* toy, Vec2 to) { DragToy(toy, to, 12); }
  MatchPoint& one() { return *MatchPointManager::instance->SlotOne(); }
  MatchPoint& two() { return *MatchPointManager::instance->SlotTwo(); }
};

// The release zone lies above every toy a slot has taken: it never hears one again, so it
// never offers slot two to slot one's own toy (the toy would hop over).
TEST_F(MatchAreaTest, EveryKindsFirstDropEndsInSlotOneAndStaysThere) {
  Load();
  // One level that holds each kind, the first one listing it.
  std::map<std::string, int> levelOf;
  for (size_t i = 0; i < GameManager::instance->Levels.size(); ++i) {
    GameObject* level = GameManager::instance->Levels[i].get();
    for (size_t k = 0; k < level->childCount(); ++k) levelOf.emplace(level->GetChild(k)->name, static_cast<int>(i));
  }
  ASSERT_EQ(levelOf.size(), 48u) << "the catalogue's kinds";
  tov::Log::Clear();
  for (const auto& [kind, index] : levelOf) {
    SCOPED_TRACE(kind);
    Load(index);
    host().RunSeconds(1.0f);
    GameObject* toy = Find("Level/" + kind);
    ASSERT_NE(toy, nullptr);
    OnTop(toy);
    auto* ear = Find("PlayBox/MatchZone/ReleaseZone")->AddComponent<ZoneEar>();
    Drag(toy, ZonePoint());
    // Until slot one records it, the zone may hear it; from then on never again.
    for (int f = 0; f < 60 && one().mpickedObject.get() != toy; ++f) host().Frame();
    ASSERT_EQ(one().mpickedObject.get(), toy);
    ear->heard.clear();
    host().RunSeconds(2.0f);
    EXPECT_EQ(one().mpickedObject.get(), toy);
    EXPECT_EQ(one().objectName, kind);
    EXPECT_TRUE(two().IsEmpty());
    EXPECT_FALSE(two().placeReserved) << "slot two was promised";
    EXPECT_FALSE(ear->heard.count(toy)) << "the zone still reaches the toy in slot one";
    const Vec3 slot = MatchPointManager::instance->placeOne->position();
    EXPECT_NEAR(toy->position().x, slot.x + 0.2f, 1e-3f);
    EXPECT_NEAR(toy->position().z, slot.z, 1e-3f);
  }
  for (const std::string& line : tov::Log::Lines()) EXPECT_EQ(line.find("MatchPointManager"), std::string::npos) << line;
}

// The layout's premise: no toy reaches farther from its centre than the play box allows
// for, whatever the kind and however it is turned.
TEST_F(MatchAreaTest, NoToyReachesFartherThanTheLayoutAllows) {
  Load();
  for (const auto& level : GameManager::instance->Levels)
    for (size_t k = 0; k < level->childCount(); ++k) {
      GameObject* toy = level->GetChild(k);
      float reach = 0;
      for (Vec3 p : toy->GetComponent<tov::ConvexHullCollider>()->points()) reach = std::max(reach, tov::Length(p));
      EXPECT_LE(reach * toy->localScale().x, scenes::box::kMaxToyReach) << toy->name;
    }
}

// A toy lying across both slots never blocks them. With a pair in the slots the pair is
// matched at once, and the stray then settles into the free slot one on its own; with a
// lone toy in slot one, the stray is pushed out of the tray back into the box.
TEST_F(MatchAreaTest, AToyAcrossBothSlotsNeverBlocksThem) {
  for (bool pair : {true, false}) {
    SCOPED_TRACE(pair ? "a pair in the slots" : "slot one's toy alone");
    Load(0);
    host().RunSeconds(1.0f);
    GameObject* level = Find("Level");
    GameObject* left = Find("PlayBox/MatchZone/Left");
    GameObject* right = Find("PlayBox/MatchZone/Right");
    tov::Ref<GameObject> first(Find("Level/Dice[0]")), twin(Find("Level/Dice[1]"));
    // Reported after the pair's toys, so a slot that recorded whatever it heard last would
    // end every step holding the stray.
    GameObject* stray = nullptr;
    for (size_t i = level->childCount(); i-- > 0 && !stray;)
      if (level->GetChild(i)->name != "Dice") stray = level->GetChild(i);
    ASSERT_NE(stray, nullptr);
    // As the zone would have put them there: without a body, upright, on the slot.
    for (auto [toy, slot] : {std::pair{first.get(), left}, std::pair{twin.get(), right}}) {
      if (toy == twin.get() && !pair) continue;
      tov::Rigidbody::RemoveFrom(toy);
      toy->SetPosition(slot->position());
      toy->SetEulerAngles(Vec3::Zero());
    }
    host().RunFrames(3);
    ASSERT_EQ(one().mpickedObject, first);
    // The stray lies flat across the gap, in both slots' triggers.
    const Vec3 middle = (left->position() + right->position()) * 0.5f;
    stray->SetPosition({middle.x, 0.1f, middle.z});
    stray->SetEulerAngles(Vec3::Zero());
    tov::Rigidbody::Of(stray)->SetVelocity({});
    const size_t before = level->childCount();
    host().RunSeconds(1.0f);
    if (pair) {
      EXPECT_FALSE(first) << "the pair went down";
      EXPECT_FALSE(twin);
      EXPECT_EQ(level->childCount(), before - 2);
      host().RunSeconds(1.0f);
      EXPECT_EQ(one().mpickedObject.get(), stray);
      EXPECT_TRUE(two().IsEmpty());
      continue;
    }
    host().RunSeconds(1.0f);
    // Out of the tray, on the heap's side of the rail; slot one keeps its toy.
    GameObject* tray = Find("PlayBox/MatchZone/Tray");
    const Vec3 c = tray->position(), half = tray->GetComponent<tov::BoxCollider>()->size() * 0.5f;
    const Vec3 at = stray->position();
    EXPECT_FALSE(std::fabs(at.x - c.x) < half.x && std::fabs(at.z - c.z) < half.z && at.y < c.y + half.y)
        << "still in the tray at " << at.x << ", " << at.y << ", " << at.z;
    EXPECT_EQ(one().mpickedObject, first);
    EXPECT_TRUE(two().IsEmpty());
    EXPECT_FALSE(two().placeReserved);
  }
}

}  // namespace
