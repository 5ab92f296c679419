/*
 * Checks which trigger pairs are reported, in what order, and what happens when a pair changes
 * from inside a report. Box gives each object a ReportLog that writes to one shared log; Steps
 * advances the physics and TakeLog returns and empties the lines, so each comparison covers just
 * the steps since the last call. Tests that act in the middle of a step hang a callback on
 * ReportLog's then, which runs after the line is logged and before later reports are delivered.
 * Bodies are mostly Floating or Kinematic so that gravity doesn't disturb the overlaps.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace tov {
namespace {

using testing::Body;
using Lines = std::vector<std::string>;

class TriggerTest : public testing::PhysicsTest {};

// One pairing of body kinds for the trigger and the other collider, with whether both sides should
// hear of it.
struct RuleCase {
  Body trigger;
  Body other;
  bool reported;
};

TEST_F(TriggerTest, ReportsWhenAtLeastOneOfThePairHasABody) {
  const std::vector<RuleCase> cases = {
      {Body::None, Body::None, false},          {Body::None, Body::Floating, true},
      {Body::None, Body::Kinematic, true},      {Body::Kinematic, Body::None, true},
      {Body::Kinematic, Body::Floating, true},  {Body::Kinematic, Body::Kinematic, true},
      {Body::Floating, Body::None, true},
  };
  LoadScene("Rules", [&](Scene& s) {
    for (size_t i = 0; i < cases.size(); ++i) {
      // Pairs stand 5 apart and each covers 1.5 units of x, so no pair can touch its neighbour.
      float x = static_cast<float>(i) * 5;
      Box(s, "T" + std::to_string(i), {x, 0, 0}, cases[i].trigger, true);
      Box(s, "O" + std::to_string(i), {x + 0.5f, 0, 0}, cases[i].other);
    }
  });
  Steps(1);
  Lines got = TakeLog();
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    std::string t = "T" + std::to_string(i), o = "O" + std::to_string(i);
    // Looks only for the presence of the lines; their order has a test of its own.
    bool seen = std::find(got.begin(), got.end(), t + " enter " + o) != got.end();
    bool seenBack = std::find(got.begin(), got.end(), o + " enter " + t) != got.end();
    EXPECT_EQ(seen, cases[i].reported);
    EXPECT_EQ(seenBack, cases[i].reported);
  }
}

TEST_F(TriggerTest, EnterThenStayEachStepThenExit) {
  GameObject* crate = nullptr;
  LoadScene("Pass", [&](Scene& s) {
    Box(s, "Zone", {0, 0, 0}, Body::None, true);
    crate = Box(s, "Crate", {5, 0, 0}, Body::Floating);
  });
  Steps(2);
  EXPECT_TRUE(TakeLog().empty());
  // Unit boxes 0.8 apart overlap by 0.2. The first step in the zone gives enter alone, and stay
  // begins with the step after it.
  crate->SetPosition({0.8f, 0, 0});  // moved by code into the zone
  Steps(1);
  EXPECT_EQ(TakeLog(), (Lines{"Zone enter Crate", "Crate enter Zone"}));
  Steps(2);
  EXPECT_EQ(TakeLog(), (Lines{"Zone stay Crate", "Crate stay Zone", "Zone stay Crate", "Crate stay Zone"}));
  crate->SetPosition({1.1f, 0, 0});  // faces 0.1 apart: no longer overlapping
  Steps(1);
  EXPECT_EQ(TakeLog(), (Lines{"Zone exit Crate", "Crate exit Zone"}));
  Steps(2);
  EXPECT_TRUE(TakeLog().empty());
}

// The names run against the creation order, so sorting by name would fail: T2 is made before T1
// and B before A. The two triggers overlap as well, but neither has a body, so they don't report
// each other.
TEST_F(TriggerTest, ReportsGoByTriggerThenOtherColliderCreationOrder) {
  LoadScene("Order", [&](Scene& s) {
    Box(s, "B", {0, 0, 0.2f}, Body::Floating);
    Box(s, "T2", {0, 0, 0}, Body::None, true);
    Box(s, "A", {0.2f, 0, 0}, Body::Floating);
    Box(s, "T1", {0, 0.2f, 0}, Body::None, true);
  });
  Steps(1);
  EXPECT_EQ(TakeLog(), (Lines{"T2 enter B", "B enter T2", "T2 enter A", "A enter T2", "T1 enter B", "B enter T1",
                              "T1 enter A", "A enter T1"}));
}

TEST_F(TriggerTest, BodyTakenOffInsideAReportStopsItsReportsAtOnce) {
  GameObject* crate = nullptr;
  GameObject* zone = nullptr;
  LoadScene("Take", [&](Scene& s) {
    zone = Box(s, "Zone", {0, 0, 0}, Body::None, true);
    Box(s, "Zone2", {0.3f, 0, 0}, Body::None, true);
    crate = Box(s, "Crate", {0.2f, 0, 0.3f}, Body::Floating);
    // Spans z = -1.35 to -0.35, which leaves 0.15 to the crate's near face at -0.2 while still
    // reaching into both zones. Its reports show that only the crate's are dropped.
    Box(s, "Other", {0.2f, 0, -0.85f}, Body::Floating);  // clear of the crate
  });
  Steps(1);
  TakeLog();
  // Set after the enter step, so the body is taken off during the first stay, with the crate's
  // other reports of that step still to come.
  zone->GetComponent<testing::ReportLog>()->then = [&](const std::string& kind, Collider& other) {
    if (kind == "stay" && other.gameObject() == crate) {
      EXPECT_TRUE(Rigidbody::RemoveFrom(crate));
    }
  };
  Steps(1);
  // The crate's own report of this pair and Zone2's report of the crate are dropped.
  EXPECT_EQ(TakeLog(), (Lines{"Zone stay Crate", "Zone stay Other", "Other stay Zone", "Zone2 stay Other",
                              "Other stay Zone2"}));
  Steps(1);
  // Neither trigger has a body: the crate no longer meets the rule and leaves both.
  EXPECT_EQ(TakeLog(), (Lines{"Zone exit Crate", "Crate exit Zone", "Zone stay Other", "Other stay Zone",
                              "Zone2 exit Crate", "Crate exit Zone2", "Zone2 stay Other", "Other stay Zone2"}));
  // The exits came once; with no body in either pair, the crate must not enter again although it
  // still lies in both zones.
  Steps(3);
  for (const std::string& line : TakeLog()) EXPECT_EQ(line.find("Crate"), std::string::npos) << line;
  EXPECT_EQ(crate->position(), (Vec3{0.2f, 0, 0.3f}));
}

TEST_F(TriggerTest, BodyGivenInsideAReportStartsFallingNextStep) {
  GameObject* crate = nullptr;
  LoadScene("Give", [&](Scene& s) {
    GameObject* slot = Box(s, "Slot", {0, 0, 0}, Body::Kinematic, true);
    // Four units tall, the slot reaches down to y = -2, so the crate keeps overlapping it while it
    // falls through the ten steps below.
    slot->SetLocalScale({1, 4, 1});
    crate = Box(s, "Crate", {3, 0, 0}, Body::None);
    slot->GetComponent<testing::ReportLog>()->then = [&](const std::string& kind, Collider& other) {
      // The crate has no body yet; the enter arrives because the slot is kinematic.
      if (kind == "enter") Rigidbody::AddTo(other.gameObject());
    };
  });
  Steps(1);
  crate->SetPosition({0, 0, 0});  // a tween would move it like this
  Steps(1);
  EXPECT_EQ(TakeLog(), (Lines{"Slot enter Crate", "Crate enter Slot"}));
  ASSERT_NE(Rigidbody::Of(crate), nullptr);
  // The body was added during the reports of this step, so the crate must not have moved yet.
  EXPECT_EQ(crate->position(), (Vec3{0, 0, 0}));
  Steps(10);
  EXPECT_LT(crate->position().y, -0.1f);
  // Ten steps with one stay line from each side.
  EXPECT_EQ(TakeLog().size(), 20u);  // stays, both ways
}

// A way for the crate to leave while the slot's stay report is running. The slot's line is already
// logged by then, so it appears in each sameStep.
struct LeaveCase {
  const char* name;
  std::function<void(GameObject* crate)> leave;
  Lines sameStep;  // what the report that left still delivers
};

// Disabling the collider or deactivating the object silences the crate within the same pair of
// reports, while Destroy still lets its line through. In all three cases no exit follows.
TEST_F(TriggerTest, ColliderThatLeavesTheWorldStopsReportingWithoutExit) {
  const std::vector<LeaveCase> cases = {
      {"collider disabled", [](GameObject* o) { o->GetComponent<BoxCollider>()->SetEnabled(false); },
       {"Slot stay Crate"}},
      {"object deactivated", [](GameObject* o) { o->SetActive(false); }, {"Slot stay Crate"}},
      // A destroyed object lives to the end of the frame.
      {"object destroyed", [](GameObject* o) { Destroy(o); }, {"Slot stay Crate", "Crate stay Slot"}},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* crate = nullptr;
    GameObject* slot = nullptr;
    LoadScene(c.name, [&](Scene& s) {
      slot = Box(s, "Slot", {0, 0, 0}, Body::Kinematic, true);
      crate = Box(s, "Crate", {0.5f, 0, 0}, Body::None);
    });
    // Uses up the enter and one stay, so the callback set below first runs on a stay.
    Steps(2);
    TakeLog();
    // Left from inside a stay report, as a match removal does.
    slot->GetComponent<testing::ReportLog>()->then = [&](const std::string&, Collider& other) {
      c.leave(other.gameObject());
    };
    Steps(1);
    EXPECT_EQ(TakeLog(), c.sameStep);
    // An exit that was merely late would show up in these steps.
    Steps(3);
    EXPECT_TRUE(TakeLog().empty());
  }
}

// Disabling the zone drops the pair without an exit. Once enabled again, the zone reports enter
// and not stay, though the crate never moved.
TEST_F(TriggerTest, DisabledTriggerIsQuietAndReenabledOneEntersAgain) {
  GameObject* zone = nullptr;
  LoadScene("Again", [&](Scene& s) {
    zone = Box(s, "Zone", {0, 0, 0}, Body::None, true);
    Box(s, "Crate", {0.5f, 0, 0}, Body::Floating);
  });
  Steps(2);
  TakeLog();
  zone->GetComponent<BoxCollider>()->SetEnabled(false);
  Steps(3);
  EXPECT_TRUE(TakeLog().empty());
  zone->GetComponent<BoxCollider>()->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(TakeLog(), (Lines{"Zone enter Crate", "Crate enter Zone"}));
}

}  // namespace
}  // namespace tov
