// Rectangles on a 720 x 1280 screen: one canvas unit is 2/3 of a pixel, the canvas centre
// is pixel (360, 640). Expected rectangles are worked out by hand from the layout rules.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "ui_test_kit.h"

namespace tov {
namespace {

using testing::ExpectRectNear;
using testing::Layout;

class LayoutTest : public testing::UiTest {};

// One row of the table: `layout` is in canvas units, `want` in screen pixels as x, y, width,
// height with y counted from the bottom. `what` names both the element and the failure message.
struct LayoutCase {
  const char* what;
  Layout layout;
  Rect want;
};

// Worked for the second row: the anchor is the corner pixel (0, 1280), the offset (30, -60) units
// is (20, -40) pixels, so the pivot lies at (20, 1240). The pivot is the element's top-left, so
// its 100 pixel height hangs down to y 1140. Where anchors are apart, the size is added to the
// span between them: 1080 - 60 = 1020 units, or 680 pixels.
const LayoutCase kCases[] = {
    {"centred", {.size = {300, 150}}, {260, 590, 200, 100}},
    {"top-left corner", {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .pivot = {0, 1}, .position = {30, -60}, .size = {300, 150}},
     {20, 1140, 200, 100}},
    {"bottom-right corner", {.anchorMin = {1, 0}, .anchorMax = {1, 0}, .pivot = {1, 0}, .position = {-15, 15}, .size = {150, 150}},
     {610, 10, 100, 100}},
    {"stretched with margins", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-60, -120}}, {20, 40, 680, 1200}},
    {"bottom bar", {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .position = {0, 90}, .size = {0, 300}},
     {0, 60, 720, 200}},
    // Stretch area x -270..270 units; its reference point takes the pivot's fraction (0).
    {"stretch area with left pivot",
     {.anchorMin = {0.25f, 0.5f}, .anchorMax = {0.75f, 0.5f}, .pivot = {0, 0.5f}, .position = {30, 0}, .size = {0, 60}},
     {200, 620, 360, 40}},
};

TEST_F(LayoutTest, AnchorsPivotAndSizeGiveTheScreenRectangle) {
  for (const LayoutCase& c : kCases) ExpectRectNear(ScreenRect(Element(c.what, canvas, c.layout)), c.want, c.what);
}

TEST_F(LayoutTest, ChildAnchorsToItsParentsRectangle) {
  // With its pivot at the bottom left, the parent spans pixels 360 to 560 across and 640 to 840
  // up. The 40 pixel badge therefore starts at 560 - 40 = 520 and 840 - 40 = 800.
  GameObject* parent = Element("Parent", canvas, {.pivot = {0, 0}, .size = {300, 300}});
  GameObject* child = Element("Badge", parent, {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .size = {60, 60}});
  ExpectRectNear(ScreenRect(child), {520, 800, 40, 40}, "badge in the top-right corner");
}

TEST_F(LayoutTest, LocalScaleScalesAboutThePivotAndCarriesToChildren) {
  GameObject* corner = Element("CornerPivot", canvas, {.pivot = {0, 0}, .size = {300, 150}});
  corner->SetLocalScale({0.5f, 0.5f, 1});
  ExpectRectNear(ScreenRect(corner), {360, 640, 100, 50}, "pivot at the bottom left stays put");

  GameObject* popup = Panel("Popup", canvas, {.size = {600, 600}});
  // The offset of 150 units is 100 pixels, halved to 50 by the parent's scale, so the centre comes
  // to (410, 640); the 40 pixel side halves to 20.
  GameObject* child = Panel("Close", popup, {.position = {150, 0}, .size = {60, 60}});
  popup->SetLocalScale({0.5f, 0.5f, 1});
  ExpectRectNear(ScreenRect(popup), {260, 540, 200, 200}, "centred pivot");
  ExpectRectNear(ScreenRect(child), {400, 630, 20, 20}, "child offset and size halve too");

  // A page hidden by zero scale must also stop taking presses: the child collapses to no width,
  // and a hit test at its own centre finds nothing.
  popup->SetLocalScale({0, 0, 0});
  Rect closed = ScreenRect(child);
  EXPECT_EQ(closed.width, 0.0f);
  EXPECT_EQ(ui->HitTest(closed.center()), nullptr);
}

TEST_F(LayoutTest, NewElementSitsOnItsAnchorsUntilMoved) {
  GameObject* obj = scene->CreateObject("Corner", canvas);
  auto* rt = obj->AddComponent<RectTransform>();
  // The anchors are changed after the component exists. The element must follow them to the corner
  // with an offset of zero, not keep the place it had under its former anchors.
  rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
  rt->sizeDelta = {150, 150};
  ExpectRectNear(ScreenRect(obj), {0, 0, 100, 100}, "bottom-left corner");
  EXPECT_EQ(rt->anchoredPosition(), (Vec2{0, 0}));
}

TEST_F(LayoutTest, MovingTheObjectMovesTheAnchoredPosition) {
  GameObject* label = Element("Label", canvas, {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .position = {100, -100}});
  auto* rt = label->GetComponent<RectTransform>();
  // The canvas's top-left corner is (-540, 960) from its centre.
  EXPECT_EQ(label->localPosition(), (Vec3{-440, 860, 0}));
  // Writing the local position must flow back into the offset from the anchor: -400 - (-540) = 140
  // and 800 - 960 = -160. Otherwise the next layout would undo the move.
  label->SetLocalPosition({-400, 800, 0});  // as a local-position tween does
  EXPECT_EQ(rt->anchoredPosition(), (Vec2{140, -160}));
}

TEST_F(LayoutTest, AnchoredPositionHoldsWhenTheScreenChangesShape) {
  Layout topRight{.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .position = {-20, -20}, .size = {100, 100}};
  GameObject* pinned = Element("Pinned", canvas, topRight);
  GameObject* moved = Element("Moved", canvas, topRight);
  // Moves it 100 units left by local position only, so the anchored offset must change from -20 to
  // -120. The frame run afterwards lets a layout pass happen before the screen changes.
  moved->SetLocalPosition(moved->localPosition() - Vec3{100, 0, 0});
  RunFrames(1);

  // A taller phone: the width limits the scale (1), the canvas grows to 1080 x 2340.
  engine->Module<Input>().SetScreenSize(1080, 2340);
  RunFrames(1);
  ExpectRectNear(ScreenRect(pinned), {960, 2220, 100, 100}, "still in the top-right corner");
  ExpectRectNear(ScreenRect(moved), {860, 2220, 100, 100}, "a moved element keeps its new anchored place");
  EXPECT_EQ(moved->GetComponent<RectTransform>()->anchoredPosition(), (Vec2{-120, -20}));
}

TEST_F(LayoutTest, SafeAreaElementsKeepClearOfTheScreensInsets) {
  // A notch of 90 px at the top, a home bar of 30 px, a rounded corner of 15 px at the left.
  engine->Module<Input>().SetSafeInsets({.top = 90, .right = 0, .bottom = 30, .left = 15});
  // This parent does not ask for the safe area itself, so it fills the whole screen; its child in
  // the last case must still be kept clear of the insets.
  GameObject* full = Element("Full", canvas, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  struct Case {
    const char* what;
    GameObject* parent;
    Layout layout;
    Rect want;
  };
  // The insets leave x 15 to 720 and y 30 to 1190. The top bar is thus 705 wide and starts at 1190
  // - 100 = 1090; the corner button sits 20 pixels in from (15, 30).
  const Case cases[] = {
      {"top bar under the notch", canvas,
       {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .size = {0, 150}}, {15, 1090, 705, 100}},
      {"a corner button clear of the rounded corner", canvas,
       {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {30, 30}, .size = {150, 150}},
       {35, 50, 100, 100}},
      {"under a stretched parent", full,
       {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .position = {-30, -30}, .size = {150, 150}},
       {600, 1070, 100, 100}},
  };
  GameObject* topBar = nullptr;
  for (const Case& c : cases) {
    GameObject* obj = Element(c.what, c.parent, c.layout);
    obj->GetComponent<RectTransform>()->safeArea = true;
    // Keeps the first case's element, the top bar, for the check after the insets are cleared.
    topBar = topBar ? topBar : obj;
    RunFrames(1);
    ExpectRectNear(ScreenRect(obj), c.want, c.what);
  }
  // Elements that do not ask for it still reach the screen's edge.
  ExpectRectNear(ScreenRect(Element("Plain", canvas, cases[0].layout)), {0, 1180, 720, 100}, "a plain top bar");

  // The insets change (the phone turned, a bar went away): the elements follow.
  engine->Module<Input>().SetSafeInsets({});
  RunFrames(1);
  ExpectRectNear(ScreenRect(topBar), {0, 1180, 720, 100}, "no insets any more");
}

TEST_F(LayoutTest, CanvasScaleFactorFitsTheReferenceArea) {
  struct Screen {
    Vec2 size;
    float scale;
  };
  // Each expected scale is the smaller of width / 1080 and height / 1920, so the reference area
  // always fits. For 1280 x 720 that is min(1.185, 0.375) = 0.375. A screen of no size gives 1
  // instead of 0.
  for (Screen s : {Screen{{1080, 1920}, 1.0f}, Screen{{720, 1280}, 2.0f / 3.0f}, Screen{{1080, 2340}, 1.0f},
                   Screen{{1280, 720}, 0.375f}, Screen{{0, 0}, 1.0f}})
    EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor(s.size), s.scale) << s.size.x << " x " << s.size.y;
  ExpectRectNear(ScreenRect(canvas), {0, 0, 720, 1280}, "the canvas covers the screen");
}

TEST_F(LayoutTest, WorldPositionOfUiObjectsIsInScreenPixels) {
  // The offset (300, -150) units is (200, -100) pixels from the top-left corner (0, 1280), hence
  // (200, 1180).
  GameObject* bar = Element("BarParent", canvas, {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .position = {300, -150}});
  EXPECT_EQ(bar->position(), (Vec3{200, 1180, 0}));

  // A flying coin: copied at the bar's world position and put on the canvas, keeping it.
  GameObject* coinTemplate = scene->CreateTemplate("Coin");
  coinTemplate->AddComponent<RectTransform>()->sizeDelta = {60, 60};
  coinTemplate->AddComponent<Image>();
  GameObject* coin = engine->Instantiate(coinTemplate, bar->position(), Quat::Identity());
  coin->SetParent(canvas, true);
  Vec2 centre = ScreenRect(coin).center();
  EXPECT_NEAR(centre.x, 200.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 1180.0f, 1e-3f);
  // World positions are pixels already, so adding 60 moves the centre by 60 pixels to 260; taken
  // as canvas units it would move only 40.
  coin->SetPosition(bar->position() + Vec3{60, 0, 0});  // as a world-position tween ends
  EXPECT_NEAR(ScreenRect(coin).center().x, 260.0f, 1e-3f);
}

}  // namespace
}  // namespace tov
