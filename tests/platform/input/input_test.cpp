/*
 * Feeds made-up pointer, key and screen-size input to Input and checks what game code sees.
 * Injected events gather until the next frame takes its snapshot, and the static getters answer
 * from that snapshot, so the usual pattern is inject, RunFrames(1), read. PointerProbe stores one
 * entry for each Update, and Last returns the newest; some tests ask Input directly instead,
 * between frames.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "support/engine_fixture.h"

namespace tov {
namespace {

// Records what game code sees in its per-frame hook.
class PointerProbe : public Component {
  TOV_COMPONENT(PointerProbe)
 public:
  struct Seen {
    bool down, up, held;
    Vec3 position;
  };
  std::vector<Seen> frames;
  void Update() override {
    frames.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), Input::GetMouseButton(0),
                      Input::mousePosition()});
  }
};

class InputTest : public testing::EngineTest {
 protected:
  // The base fixture is built first, so a scene can be loaded here already. The raw probe pointer
  // holds as long as a test does not load another scene.
  InputTest() {
    LoadScene("Probe", [this](Scene& s) { probe = s.CreateObject("Probe")->AddComponent<PointerProbe>(); });
    input = &Input::Current();
  }
  // Needs a frame to have run, since back() on an empty vector is undefined.
  const PointerProbe::Seen& Last() const { return probe->frames.back(); }
  PointerProbe* probe = nullptr;
  Input* input = nullptr;
};

TEST_F(InputTest, PressIsDownForOneFrameThenHeldUntilRelease) {
  input->InjectDown(100, 200);
  RunFrames(1);
  EXPECT_TRUE(Last().down);
  EXPECT_TRUE(Last().held);
  EXPECT_FALSE(Last().up);

  input->InjectMove(150, 250);
  RunFrames(1);
  EXPECT_FALSE(Last().down);
  EXPECT_TRUE(Last().held);
  EXPECT_EQ(Last().position, (Vec3{150, 250, 0}));

  input->InjectUp(160, 260);
  RunFrames(1);
  EXPECT_TRUE(Last().up);
  // In the frame of an ordinary release, up is set and held is already false.
  EXPECT_FALSE(Last().held);
  EXPECT_FALSE(Last().down);
  EXPECT_EQ(Last().position, (Vec3{160, 260, 0}));

  RunFrames(1);
  EXPECT_FALSE(Last().up);
  EXPECT_FALSE(Last().held);
}

TEST_F(InputTest, TapWithinOneFrameShowsPressAndRelease) {
  input->InjectDown(10, 20);
  // Without coordinates the release stays where the pointer was, so the position below is still
  // that of the press.
  input->InjectUp();
  RunFrames(1);
  EXPECT_TRUE(Last().down);
  EXPECT_TRUE(Last().up);
  // The press began in this same frame, so held is true next to up, unlike in a release after a
  // longer hold.
  EXPECT_TRUE(Last().held);
  EXPECT_EQ(Last().position, (Vec3{10, 20, 0}));

  RunFrames(1);
  EXPECT_FALSE(Last().down);
  EXPECT_FALSE(Last().up);
  EXPECT_FALSE(Last().held);
}

TEST_F(InputTest, APressThatMovesBeforeTheFrameKeepsWhereItWentDown) {
  input->InjectDown(10, 20);
  input->InjectMove(40, 80);
  RunFrames(1);
  EXPECT_TRUE(Last().down);
  // The position is that of the last event, while mousePressPosition keeps the point of the down,
  // here (10, 20).
  EXPECT_EQ(Last().position, (Vec3{40, 80, 0}));
  EXPECT_EQ(Input::mousePressPosition(), (Vec3{10, 20, 0}));

  // Past the press frame, and for a second down while held, it follows the finger.
  input->InjectMove(50, 90);
  RunFrames(1);
  EXPECT_EQ(Input::mousePressPosition(), (Vec3{50, 90, 0}));
  input->InjectDown(60, 95);
  RunFrames(1);
  EXPECT_EQ(Input::mousePressPosition(), (Vec3{60, 95, 0}));
}

TEST_F(InputTest, EventsBetweenFramesWaitForTheNextSnapshot) {
  // Runs a frame first, so the reads below have a snapshot with nothing pressed to answer from.
  RunFrames(1);
  input->InjectDown(5, 5);
  // Game code reading now still sees the snapshot of the frame that ran.
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  RunFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, RepeatedDownsAndStrayUpsAreNotNewEdges) {
  // The pointer is already up, so there is no change to report as a release.
  input->InjectUp(1, 1);  // no press before it
  RunFrames(1);
  EXPECT_FALSE(Last().up);

  input->InjectDown(1, 1);
  RunFrames(1);
  input->InjectDown(2, 2);  // a second down while held only moves
  RunFrames(1);
  EXPECT_FALSE(Last().down);
  EXPECT_TRUE(Last().held);
  EXPECT_EQ(Last().position, (Vec3{2, 2, 0}));
}

TEST_F(InputTest, AKeyShowsInTheNextFrameOnly) {
  RunFrames(1);
  input->InjectKeyDown(Key::Escape);
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape)) << "not before the next snapshot";
  RunFrames(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  RunFrames(1);
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
  // Two presses before one frame are one press in it.
  input->InjectKeyDown(Key::Escape);
  input->InjectKeyDown(Key::Escape);
  RunFrames(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
}

TEST_F(InputTest, OnlyThePrimaryButtonReports) {
  input->InjectDown(1, 1);
  RunFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(2));
}

TEST_F(InputTest, ScreenSizeDefaultsToPortraitAndRejectsEmptySizes) {
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(Screen::height(), 1280);

  input->SetScreenSize(1080, 1920);
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 1920);

  // Empties the log so that the count below covers only the refused size.
  Log::Clear();
  input->SetScreenSize(0, 1920);
  // One empty side rejects the size as a whole, and the earlier one stays in force.
  EXPECT_EQ(Screen::width(), 1080);
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(Log::Lines()[0], "input: ignoring screen size 0 x 1920");
}

}  // namespace
}  // namespace tov
