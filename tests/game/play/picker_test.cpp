// The object picker: play box layout from the camera, press / hold / release, the y margins.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include "pairing_fixture.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"

namespace {

using tov::Vec2;
using tov::Vec3;

// Drives the picker with pointer input and checks what it does to the objects under the finger.
// Each test builds a scene, then presses at an object's projected screen position, moves and
// releases, reading the picker's state between the steps. Where an object is held, its world
// position is projected back to the screen, so finger and object are compared in pixels. The
// fixture's scene is shared by all steps after a Build, so a drag left open carries on into the
// next move.
class PickerTest : public PairingTest {
 protected:
  Vec2 ScreenOfObject(tov::GameObject* o) { return ScreenOf(o->position()); }
};

TEST_F(PickerTest, LaysTheBoxWallsAlongTheScreenEdges) {
  struct Case {
    int w, h;
  };
  for (Case c : {Case{720, 1280}, Case{1080, 2400}}) {
    SCOPED_TRACE(c.w);
    tov::GameObject *r = nullptr, *l = nullptr, *u = nullptr, *d = nullptr, *m = nullptr;
    // The walls are checked straight after Build, so the screen size has to be in place before it.
    engine->Module<tov::Input>().SetScreenSize(c.w, c.h);
    Build([&](tov::Scene& s) {
      auto wall = [&](const char* name, Vec3 at) {
        tov::GameObject* o = s.CreateObject(name);
        o->SetPosition(at);
        return o;
      };
      picker->rightObj = r = wall("RightWall", {1, 2, 3});
      picker->leftObj = l = wall("LeftWall", {-1, 2, 3});
      picker->upObj = u = wall("TopWall", {4, 5, 6});
      picker->downObj = d = wall("BottomWall", {4, 5, -6});
      picker->matchPoint = m = wall("MatchZone", {7, 8, 9});
    });
    // Camera 15 above the floor, 60° vertical field: the screen spans 2·tan 30°·depth.
    float tan30 = std::tan(30.0f * tov::kDeg2Rad);
    // For 720 × 1280 this is 28 · 0.577 · 0.5625 ≈ 9.09; for 1080 × 2400 the narrower shape gives
    // about 7.27.
    float width = 2 * 14 * tan30 * c.w / c.h;  // measured one unit above the floor
    float height = 2 * 15 * tan30;
    EXPECT_NEAR(picker->width, width, 1e-3f);
    EXPECT_NEAR(picker->height, height, 1e-3f);
    auto near = [](Vec3 got, Vec3 want) {
      EXPECT_NEAR(got.x, want.x, 1e-3f);
      EXPECT_NEAR(got.y, want.y, 1e-3f);
      EXPECT_NEAR(got.z, want.z, 1e-3f);
    };
    // Side walls move only in x and the others only in z; the remaining coordinates keep their
    // scene values. At 720 × 1280 the right wall lands at 4.55 + 0.2 ≈ 4.75 and the left at about
    // -4.82.
    near(r->position(), {width / 2 + 0.2f, 2, 3});
    near(l->position(), {-width / 2 - 0.27f, 2, 3});
    near(u->position(), {4, 5, height / 2});
    near(d->position(), {4, 5, -height / 2});
    near(m->position(), {7, 8, -height / 2});
    EXPECT_EQ(ObjectPicker::instance.get(), picker);
  }
}

TEST_F(PickerTest, OnlyAPressOnAPickableObjectOnTheRayLayersStartsADrag) {
  struct Case {
    const char* what;
    bool drags;
  };
  for (Case c : {Case{"pickable", true}, Case{"untagged", false}, Case{"blocked", false}, Case{"floor", false}}) {
    SCOPED_TRACE(c.what);
    tov::GameObject* crate = nullptr;
    Build([&](tov::Scene& s) {
      crate = s.CreateObject("Crate");  // a wall-like box on the pickable layer
      crate->layer = 9;
      crate->SetPosition({0, 0.5f, 5});
      crate->AddComponent<tov::BoxCollider>();
    });
    std::string what = c.what;
    if (what == "blocked") apple1->layer = 0;  // as while a booster runs
    // The crate passes the layer test but carries no tag, while the blocked apple keeps its tag
    // and loses the layer, so each case fails for one reason.
    Vec2 at = what == "untagged" ? ScreenOfObject(crate) : what == "floor" ? ScreenOf({4, 0, -2}) : ScreenOfObject(apple1);
    Vec3 before = apple1->position();
    Press(at);
    EXPECT_EQ(picker->pickAble, c.drags);
    // On a 720 px wide screen, 80 px sideways is about 1.01 units at one unit above the floor,
    // well past the 0.5 asked of a drag.
    MoveTo({at.x + 80, at.y + 80});
    float moved = Length(apple1->position() - before);
    if (c.drags) {
      EXPECT_GT(moved, 0.5f);
    } else {
      EXPECT_LT(moved, 0.05f);
    }
    Release();
    EXPECT_FALSE(picker->pickAble);
  }
}

TEST_F(PickerTest, HeldObjectStaysBetweenTheMarginsAndFollowsXToTheEdges) {
  struct Case {
    float x, y, wantY;
  };
  // 720 × 1280 screen: held between 300 px and 1280 − 280 = 1000 px.
  const Case cases[] = {{360, 100, 300}, {5, 300, 300}, {715, 301, 301}, {200, 640, 640},
                        {360, 1000, 1000}, {360, 1001, 1000}, {360, 1279, 1000}};
  Build();
  // One press serves every case, so each move continues the same drag.
  Press(ScreenOfObject(apple1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    MoveTo({c.x, c.y});
    Vec2 got = ScreenOfObject(apple1);
    EXPECT_NEAR(got.x, c.x, 0.05f);
    EXPECT_NEAR(got.y, c.wantY, 0.05f);
    EXPECT_NEAR(apple1->position().y, 15.0f - picker->distance, 1e-3f);  // at the held depth
  }
  Release();
  Vec3 dropped = apple1->position();
  MoveTo({100, 900});
  // Following the finger from x 360 to 100 would shift it by some 3 units; the 0.2 leaves room
  // only for settling.
  EXPECT_LT(Length(apple1->position() - dropped), 0.2f);  // released: it no longer follows
}

// Whatever takes the held object (a destroy, a match or a booster taking its body, play
// blocked) ends the drag at once; the next press starts afresh.
TEST_F(PickerTest, AHeldObjectTakenAwayEndsTheDragAtOnceAndTheNextPressStartsAfresh) {
  const std::pair<const char*, std::function<void(tov::GameObject*)>> takes[] = {
      {"destroyed", [](tov::GameObject* o) { tov::Destroy(o); }},
      {"body taken", [](tov::GameObject* o) { tov::Rigidbody::RemoveFrom(o); }},
      {"play blocked", [](tov::GameObject* o) { o->layer = 0; }},
  };
  for (const auto& [what, take] : takes) {
    SCOPED_TRACE(what);
    Build();
    Press(ScreenOfObject(apple1));
    ASSERT_TRUE(picker->pickAble);
    // The reference turns false once the object is destroyed, so the later checks can tell whether
    // the apple may still be touched.
    tov::Ref<tov::GameObject> apple(apple1);
    take(apple1);
    // A single frame must be enough for the picker to notice the loss, with the finger still down.
    RunFrames(1);
    EXPECT_FALSE(picker->pickAble);
    EXPECT_EQ(picker->heldObject(), nullptr);
    const Vec3 appleBefore = apple ? apple->position() : Vec3{};
    const Vec3 pearBefore = pear1->position();
    MoveTo({300, 700});
    if (apple) {
      EXPECT_LT(Length(apple->position() - appleBefore), 1.0f) << "it no longer follows";
    }
    Release();
    // The finger moved on without a new press, so the pear must not have been picked up in the
    // apple's place.
    EXPECT_LT(Length(pear1->position() - pearBefore), 0.05f);
  }

  Press(ScreenOf({4, 0, -2}));  // bare floor
  EXPECT_FALSE(picker->pickAble);
  Release();
  Press(ScreenOfObject(pear1));
  EXPECT_EQ(picker->heldObject(), pear1);
  MoveTo({500, 500});
  EXPECT_NEAR(ScreenOfObject(pear1).x, 500, 0.05f);
}

TEST_F(PickerTest, DraggingWorksWhileThePhysicsIsPaused) {
  Build();
  // With time scale 0 no scaled time passes, so reaching the target shows that the drag does not
  // depend on it.
  tov::Time::SetTimeScale(0);
  Press(ScreenOfObject(apple1));
  MoveTo({600, 800});
  Vec2 got = ScreenOfObject(apple1);
  EXPECT_NEAR(got.x, 600, 0.05f);
  EXPECT_NEAR(got.y, 800, 0.05f);
}

}  // namespace
