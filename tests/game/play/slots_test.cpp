// The release zone's slot decisions, the match slots and the match removal.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/progress/game_data.h"
#include "pairing_fixture.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {

using tov::Rigidbody;
using tov::Vec3;

class SlotsTest : public PairingTest {
 protected:
  /// Lets a piece go in the zone and waits until slot one has recorded it.
  void IntoSlotOne(tov::GameObject* piece) {
    Drop(piece, InZone(-1.5f));
    ASSERT_TRUE(StepUntil([&] { return one().mpickedObject == piece; }));
  }
  /// Sets a piece down inside a slot's trigger, bypassing the zone.
  void IntoSlot(tov::GameObject* piece, Vec3 slot, float dx = 0) { Drop(piece, {slot.x + dx, kPieceSize * 0.5f, slot.z}); }
};

TEST_F(SlotsTest, FirstDropGoesToSlotOneAndItsTwinToSlotTwo) {
  Build();
  Drop(apple1, InZone(-1.5f));
  ASSERT_TRUE(StepUntil([&] { return one().placeReserved; }));
  EXPECT_EQ(Rigidbody::Of(apple1), nullptr);  // carried without physics
  EXPECT_EQ(release->flag, 1);
  EXPECT_FALSE(two().placeReserved);

  ASSERT_TRUE(StepUntil([&] { return one().objectName == "Apple"; }));
  EXPECT_EQ(one().mpickedObject, apple1);
  EXPECT_NE(Rigidbody::Of(apple1), nullptr);  // the slot gave it a body again
  EXPECT_EQ(release->flag, 0);
  EXPECT_EQ(Vibrations(), std::vector<int>{10});

  Drop(apple2, InZone(1.5f));
  ASSERT_TRUE(StepUntil([&] { return two().objectName == "Apple"; }));
  EXPECT_TRUE(two().placeReserved);
  EXPECT_EQ(two().mpickedObject, apple2);
  EXPECT_EQ(manager().matchFg, 1);
  EXPECT_EQ(Count(TakeSounds(), "ErrorSound"), 0);
}

TEST_F(SlotsTest, PointerDragAndReleaseOverTheZoneFillsSlotOne) {
  Build();
  Press(ScreenOf(apple1->position()));
  ASSERT_TRUE(picker->pickAble);
  MoveTo({ScreenOf(kZone).x, 100});  // below the margin: held at 300 px, inside the zone
  RunFrames(20, kStep);
  EXPECT_FALSE(one().placeReserved);  // nothing is taken while the finger holds it
  EXPECT_NE(Rigidbody::Of(apple1), nullptr);
  Release();
  ASSERT_TRUE(StepUntil([&] { return one().objectName == "Apple"; }));
  RunSeconds(0.4f, kStep);  // the move tween has ended; the slot's pin holds
  EXPECT_NEAR(apple1->position().x, kLeft.x + 0.2f, 1e-4f);
  EXPECT_NEAR(apple1->position().z, kLeft.z, 1e-3f);
}

TEST_F(SlotsTest, WrongPieceWhileSlotOneHoldsIsPushedBackAndBuzzesEveryStep) {
  Build();
  IntoSlotOne(apple1);
  TakeSounds();
  Drop(pear1, InZone(0));
  RunFrames(4, kStep);  // an enter, then a stay every step
  EXPECT_EQ(TakeSounds(), (Names{"ErrorSound", "ErrorSound", "ErrorSound"}));
  EXPECT_GT(Rigidbody::Of(pear1)->velocity().z, 1.0f);  // toward the top of the screen
  EXPECT_FALSE(two().placeReserved);
  ASSERT_TRUE(StepUntil([&] { return pear1->position().z > kZone.z + 1.5f; }, 60));
  TakeSounds();
  RunFrames(5, kStep);
  EXPECT_TRUE(TakeSounds().empty());  // out of the zone, quiet again
}

TEST_F(SlotsTest, TwinBeforeSlotOneRecordedItsPieceGetsTheErrorAndNoSlot) {
  Build();
  Drop(apple1, InZone(-1.5f));
  Drop(apple2, InZone(1.5f));
  RunFrames(2, kStep);  // the enter, then the first stay
  EXPECT_TRUE(one().placeReserved);
  EXPECT_EQ(one().objectName, "1");
  EXPECT_FALSE(two().placeReserved);
  EXPECT_NE(Rigidbody::Of(apple2), nullptr);
  EXPECT_EQ(TakeSounds(), Names{"ErrorSound"});
}

TEST_F(SlotsTest, NothingIsTakenWhileAPieceIsHeld) {
  Build();
  Press(ScreenOf(pear1->position()));  // the finger holds the pear, high over the heap
  ASSERT_TRUE(picker->pickAble);
  Drop(apple1, InZone(0));
  RunFrames(10, kStep);
  EXPECT_FALSE(one().placeReserved);
  EXPECT_NE(Rigidbody::Of(apple1), nullptr);
  input().InjectUp();
  RunFrames(2, kStep);  // the release ends the drag in the frame step, after that frame's reports
  EXPECT_TRUE(one().placeReserved);
}

TEST_F(SlotsTest, WithBothSlotsReservedAWrongPieceIsPushedButSilent) {
  Build();
  IntoSlotOne(apple1);
  two().placeReserved = true;  // promised to the twin already
  TakeSounds();
  Drop(pear1, InZone(0));
  RunFrames(4, kStep);
  EXPECT_GT(Rigidbody::Of(pear1)->velocity().z, 1.0f);
  EXPECT_TRUE(TakeSounds().empty());
}

TEST_F(SlotsTest, QualifyingPieceWhileAMoveIsPendingIsReservedButNotMoved) {
  Build();
  release->flag = 1;
  Drop(apple1, InZone(-1.5f));
  RunFrames(2, kStep);
  EXPECT_TRUE(one().placeReserved);
  EXPECT_EQ(Rigidbody::Of(apple1), nullptr);
  RunSeconds(1.0f, kStep);
  EXPECT_NEAR(apple1->position().z, kZone.z, 1e-4f);  // no move was scheduled
  EXPECT_EQ(one().objectName, "1");
}

// The zone may report slot one's piece again while the twin's move waits (the piece gets a
// body as it reaches its slot, still partly in the zone): the twin is carried all the same.
TEST_F(SlotsTest, TheMoveCarriesThePiecePromisedTheSlotWhateverTheZoneSawLast) {
  Build();
  IntoSlotOne(apple1);
  Drop(apple2, InZone(1.5f));
  ASSERT_TRUE(StepUntil([&] { return two().placeReserved; }));
  release->mPicked = apple1;
  ASSERT_TRUE(StepUntil([&] { return two().objectName == "Apple"; }));
  EXPECT_EQ(two().mpickedObject, apple2);
  EXPECT_EQ(one().mpickedObject, apple1);
}

// Slot one's piece, reported by the zone again (it has a body once it reaches its slot),
// is not offered slot two: it stays, and its twin still gets slot two.
TEST_F(SlotsTest, SlotOnesOwnPieceIsNeverOfferedSlotTwo) {
  Build();
  IntoSlotOne(apple1);
  TakeSounds();
  // A stay report of the zone for the recorded piece, as when part of it is still there.
  release->OnTriggerStay(*apple1->GetComponent<tov::Collider>());
  EXPECT_FALSE(two().placeReserved);
  EXPECT_NE(Rigidbody::Of(apple1), nullptr);
  EXPECT_EQ(Count(TakeSounds(), "ErrorSound"), 0);
}

TEST_F(SlotsTest, MatchRemovesThePairAfterTheShrinkAndFreesTheSlotsAtOnce) {
  Build();
  GameData::SetSound(1);  // the match sound ignores the setting
  tov::Ref<tov::GameObject> a1(apple1), a2(apple2);
  IntoSlotOne(apple1);
  Drop(apple2, InZone(1.5f));
  ASSERT_TRUE(StepUntil([&] { return manager().matchFg == 1; }));
  TakeSounds();
  int steps = 0;
  ASSERT_TRUE(StepUntil([&] { return !DoorTriggers().empty() || (++steps, false); }));
  // 0.1 s after the match was seen (five steps, or six when the float sum falls short).
  EXPECT_GE(steps, 5);
  EXPECT_LE(steps, 6);
  EXPECT_EQ(DoorTriggers(), Names{"DoorAnim"});
  EXPECT_EQ(matchEffect->playCount(), 1);
  EXPECT_EQ(TakeSounds(), Names{"matchSound"});
  EXPECT_EQ(manager().matchFg, 0);
  for (MatchPoint* slot : {&one(), &two()}) {
    EXPECT_EQ(slot->objectName, "1");
    EXPECT_FALSE(slot->placeReserved);
    EXPECT_FALSE(slot->mpickedObject);
  }
  for (auto* apple : {apple1, apple2}) {
    EXPECT_EQ(Rigidbody::Of(apple), nullptr);
    EXPECT_FALSE(apple->GetComponent<tov::BoxCollider>()->enabled());
  }
  RunFrames(20, kStep);  // 0.4 s
  ASSERT_TRUE(a1);
  EXPECT_LT(apple1->localScale().x, 0.9f);  // shrinking
  RunFrames(9, kStep);  // 0.58 s
  ASSERT_TRUE(a1);
  EXPECT_NEAR(apple1->localScale().x, 0.0f, 1e-6f);
  RunFrames(2, kStep);  // 0.62 s
  EXPECT_FALSE(a1);
  EXPECT_FALSE(a2);
  EXPECT_EQ(level->childCount(), 2u);
  RunSeconds(1.0f, kStep);
  // Both slots reported every step until the removal, yet only one removal was scheduled.
  EXPECT_EQ(DoorTriggers().size(), 1u);
  for (auto& line : tov::Log::Lines()) EXPECT_EQ(line.find("MatchPointManager"), std::string::npos) << line;
}

// A slot holds one toy, slot two only the twin of slot one's, and a toy lying across both
// slots is held by one of them only: whatever else lies there stays off the record (and
// unpinned), so the pair on record is the pair that matches.
TEST_F(SlotsTest, EachSlotHoldsOneToyAndSlotTwoOnlySlotOnesTwin) {
  struct Case {
    const char* what;
    std::function<void()> place;
    const char* one;
    const char* two;
    bool matches;
  };
  const Case cases[] = {
      {"a pear beside slot one's apple",
       [this] { IntoSlot(pear1, kRight); }, "Apple", "1", false},
      {"slot one's twin", [this] { IntoSlot(apple2, kRight); }, "Apple", "Apple", true},
      {"a second toy in slot one",
       [this] { IntoSlot(pear1, kLeft, -0.3f); }, "Apple", "1", false},
      {"the pair's own toy reaching into slot two",
       [this] { apple1->SetPosition({0, kPieceSize * 0.5f, kLeft.z}); }, "Apple", "1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build();
    IntoSlot(apple1, kLeft);
    RunFrames(2, kStep);
    ASSERT_EQ(one().mpickedObject, apple1);
    c.place();
    RunFrames(3, kStep);
    EXPECT_EQ(one().objectName, c.one);
    EXPECT_EQ(two().objectName, c.two);
    EXPECT_EQ(one().mpickedObject, apple1);
    EXPECT_EQ(manager().matchFg, c.matches ? 1 : 0);
  }
  // With slot one empty, slot two takes nothing.
  Build();
  IntoSlot(pear1, kRight);
  RunFrames(3, kStep);
  EXPECT_TRUE(two().IsEmpty());
}

TEST_F(SlotsTest, LeftPinsItsPieceRightOfCentreAndRightLeavesItsPieceAlone) {
  Build();
  IntoSlot(apple1, kLeft, -0.3f);
  IntoSlot(pear1, kRight, 0.25f);
  RunSeconds(0.5f, kStep);
  EXPECT_FLOAT_EQ(apple1->position().x, kLeft.x + 0.2f);
  EXPECT_FLOAT_EQ(apple1->position().z, kLeft.z);
  EXPECT_NEAR(pear1->position().x, kRight.x + 0.25f, 1e-3f);
  EXPECT_NEAR(Length(Rigidbody::Of(pear1)->velocity()), 0.0f, 0.25f);  // stilled every step
}

TEST_F(SlotsTest, AnyColliderLeavingFreesTheSlot) {
  for (bool recordedLeaves : {true, false}) {
    SCOPED_TRACE(recordedLeaves);
    tov::GameObject* crate = nullptr;
    Build([&](tov::Scene& s) {
      crate = s.CreateObject("Crate");  // not pickable, never recorded
      crate->SetPosition({5, 0.5f, -6.3f});
      crate->AddComponent<tov::BoxCollider>(tov::BoxColliderDef{.size = {0.3f, 0.3f, 0.3f}});
      crate->AddComponent<Rigidbody>(tov::RigidbodyDef{.isKinematic = true});
    });
    IntoSlot(pear1, kLeft);
    RunFrames(2, kStep);
    ASSERT_EQ(one().objectName, "Pear");
    ASSERT_TRUE(one().placeReserved) << "a slot holding a toy is taken";
    if (recordedLeaves) {
      pear1->SetPosition({4, 0.3f, 0});
    } else {
      crate->SetPosition({kLeft.x - 0.3f, 0.5f, kLeft.z});
      RunFrames(2, kStep);
      crate->SetPosition({5, 0.5f, -6.3f});
    }
    RunFrames(1, kStep);
    EXPECT_EQ(one().objectName, "1");
    EXPECT_FALSE(one().placeReserved);
    EXPECT_FALSE(one().mpickedObject);
    RunFrames(1, kStep);
    // A piece still lying there is recorded (and taken) again by the next stay.
    EXPECT_EQ(one().objectName, recordedLeaves ? "1" : "Pear");
    EXPECT_EQ(one().placeReserved, !recordedLeaves);
  }
}

TEST_F(SlotsTest, EnteringAnOccupiedSlotNeitherBuzzesNorClearsTheZoneFlag) {
  Build();
  IntoSlot(apple1, kLeft);
  RunFrames(2, kStep);
  ASSERT_EQ(Vibrations(), std::vector<int>{10});
  release->flag = 1;
  IntoSlot(pear1, kLeft, 0.3f);
  RunFrames(2, kStep);
  EXPECT_EQ(Vibrations(), std::vector<int>{10});
  EXPECT_EQ(release->flag, 1);
}

TEST_F(SlotsTest, RemovalIsDroppedWhenASlotLostItsPieceMeanwhile) {
  Build();
  one().objectName = two().objectName = "Apple";
  one().mpickedObject = apple1;
  two().mpickedObject = apple2;
  manager().CheckWhether_Matched();
  manager().CheckWhether_Matched();
  EXPECT_EQ(manager().matchFg, 1);
  one().Clear();  // as when something leaves slot one
  RunSeconds(0.2f, kStep);
  EXPECT_EQ(manager().matchFg, 0);
  EXPECT_TRUE(DoorTriggers().empty());
  EXPECT_NE(Rigidbody::Of(apple2), nullptr);
  EXPECT_TRUE(apple2->GetComponent<tov::BoxCollider>()->enabled());
}

}  // namespace
